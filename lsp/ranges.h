// Where things of a document stand, as the protocol writes it: positions
// of the client's lines from 0, in the units agreed at initialize, for
// bytes of the text.
#ifndef TAGWRT_LSP_RANGES_H_
#define TAGWRT_LSP_RANGES_H_

#include <cstddef>
#include <cstdint>

#include "lsp/document.h"
#include "lsp/json.h"
#include "lsp/text_positions.h"
#include "translate/notes.h"

namespace tagwrt {

// The Position of byte offset of the text.
Json position_at(const Document& document, std::size_t offset,
                 Encoding encoding);

// The byte of the text at a Position; a character past its line's end is
// its end, a line past the last the end of the text.
std::size_t offset_at(const Document& document, std::uint32_t line,
                      std::uint32_t character, Encoding encoding);

// The Range of bytes [first, last) of the text.
Json range_of(const Document& document, std::size_t first, std::size_t last,
              Encoding encoding);

Json site_range(const Document& document, const MarkerSite& site,
                Encoding encoding);

// The marker at offset: the one that starts there, else the one that ends
// there (a cursor just after it); nullptr where none is.
const MarkerSite* site_at(const Document& document, std::size_t offset);

// The definition that site's label gets, nullptr where it has none; site
// is one of the document's.
const MarkerSite* definition_of(const Document& document,
                                const MarkerSite& site);

}  // namespace tagwrt

#endif  // TAGWRT_LSP_RANGES_H_
