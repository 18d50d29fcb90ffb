// The answers about one open document: its diagnostics, and what the
// marker at a position is, where it is defined, and where its label is
// used. All of it comes from the document's translation notes.
#ifndef TAGWRT_LSP_QUERIES_H_
#define TAGWRT_LSP_QUERIES_H_

#include <string_view>

#include "lsp/document.h"
#include "lsp/json.h"
#include "lsp/text_positions.h"

namespace tagwrt {

// The tool's line diagnostics of the document, each at what it is about.
Json diagnostics_of(const Document& document, Encoding encoding);

struct Spot {
  const Document& document;
  std::string_view uri;
  std::uint32_t line = 0;
  std::uint32_t character = 0;
  Encoding encoding = Encoding::UTF16;
};

// A Location, or null.
Json definition_at(const Spot& spot);
// Locations, or null where no label stands there.
Json references_at(const Spot& spot, bool with_definition);
// DocumentHighlights: the definition written, the references read.
Json highlights_at(const Spot& spot);
// A Hover, or null.
Json hover_at(const Spot& spot);

}  // namespace tagwrt

#endif  // TAGWRT_LSP_QUERIES_H_
