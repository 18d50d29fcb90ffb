// The answers about the marker at a position of an open document: where
// it is defined, where its label is used, and what it becomes. All of it
// comes from the document's translation notes.
#ifndef TAGWRT_LSP_QUERIES_H_
#define TAGWRT_LSP_QUERIES_H_

#include <cstddef>
#include <string_view>

#include "lsp/document.h"
#include "lsp/json.h"
#include "lsp/text_positions.h"

namespace tagwrt {

struct Spot {
  const Document& document;
  std::string_view uri;
  std::size_t offset = 0;  // the byte of the text the position is at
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

// The name a translation with the default settings writes for label.
std::string label_text(std::uint16_t label);

}  // namespace tagwrt

#endif  // TAGWRT_LSP_QUERIES_H_
