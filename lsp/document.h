// An open document: its text, where its lines start, and what its
// translation noted. Each change edits the text (or replaces it) and
// translates it again, alone, with the tool's default settings (prefix
// "?", first label 1, decimal numbers), as "tagwrt name" would.
//
// Lines are counted as the client counts them: a line ends in LF, CR LF
// or a CR alone. The translation counts LF lines only, so where a lone CR
// stands the two differ, and the translation's lines are kept apart.
#ifndef TAGWRT_LSP_DOCUMENT_H_
#define TAGWRT_LSP_DOCUMENT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "translate/notes.h"

namespace tagwrt {

// The most diagnostics of a document that are noted; the rest are counted.
inline constexpr std::size_t DIAGNOSTIC_LIMIT = 2000;

struct Document {
  std::string text;
  std::int64_t version = 0;
  std::vector<std::uint32_t> line_starts;  // the client's lines, from 0
  // The translation's lines (LF only), where a line ends in a lone CR;
  // empty where they are the client's.
  std::vector<std::uint32_t> translation_starts;
  TranslationNotes notes;
};

// Takes text as the document's, and translates it.
void set_text(Document& document, std::string text);

// Takes text as the document's, and finds its lines; translate_document
// then brings the notes up to date. The text it replaces is given back.
std::string replace_all(Document& document, std::string text);

// Replaces bytes [first, last) of the text with text, and finds the lines
// again around them; translate_document then brings the notes up to date.
void replace_bytes(Document& document, std::size_t first, std::size_t last,
                   std::string_view text);

// Translates the text for its notes.
void translate_document(Document& document);

// The client's line, from 0, without its line end; empty past the last.
std::string_view line_text(const Document& document, std::uint32_t line);

// Where a byte of the text stands: the client's line, and the byte of it.
struct TextPlace {
  std::uint32_t line = 0;
  std::size_t byte = 0;
};
TextPlace place_of(const Document& document, std::size_t offset);

// The byte of the text where the translation's line (from 1) starts;
// the end of the text past the last.
std::size_t translation_line_start(const Document& document,
                                   std::uint64_t line);

}  // namespace tagwrt

#endif  // TAGWRT_LSP_DOCUMENT_H_
