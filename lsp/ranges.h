// Where things of a document stand, as the protocol writes it: ranges of
// lines from 0 and columns in the units agreed at initialize.
#ifndef TAGWRT_LSP_RANGES_H_
#define TAGWRT_LSP_RANGES_H_

#include <cstdint>

#include "lsp/document.h"
#include "lsp/json.h"
#include "lsp/text_positions.h"
#include "translate/notes.h"

namespace tagwrt {

// Bytes [first, last) of line (from 1, as the translation counts).
Json line_range(const Document& document, std::uint64_t line, std::size_t first,
                std::size_t last, Encoding encoding);

Json site_range(const Document& document, const MarkerSite& site,
                Encoding encoding);

// The marker at (line, character) of the protocol, nullptr where none is.
const MarkerSite* site_at(const Document& document, std::uint32_t line,
                          std::uint32_t character, Encoding encoding);

// The definition that site's label gets, nullptr where it has none.
const MarkerSite* definition_of(const Document& document,
                                const MarkerSite& site);

}  // namespace tagwrt

#endif  // TAGWRT_LSP_RANGES_H_
