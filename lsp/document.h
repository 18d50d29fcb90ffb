// An open document: its text, where its lines start, and what its
// translation noted. Each change replaces the text and translates it
// again, alone, with the tool's default settings (prefix "?", first label
// 1, decimal numbers), as "tagwrt name" would.
#ifndef TAGWRT_LSP_DOCUMENT_H_
#define TAGWRT_LSP_DOCUMENT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "translate/notes.h"

namespace tagwrt {

struct Document {
  std::string text;
  std::int64_t version = 0;
  std::vector<std::size_t> line_starts;  // byte of each line's start
  TranslationNotes notes;
};

// Takes text as the document's, and translates it.
void set_text(Document& document, std::string text);

// The line, from 0, without its newline; empty past the last.
std::string_view line_text(const Document& document, std::uint64_t line);

}  // namespace tagwrt

#endif  // TAGWRT_LSP_DOCUMENT_H_
