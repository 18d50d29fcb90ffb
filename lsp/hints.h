// Where each label goes, shown without going there: an inlay hint after
// each reference, the line of its definition as editors number lines, up
// for a backward one ("↑14") and down for a forward one ("↓26"); and a
// code lens on each definition, its label and the lines that use it
// ("?02 · used on 22, 25"), for clients that show no inlay hints. At most
// HINT_LIMIT of either are given.
#ifndef TAGWRT_LSP_HINTS_H_
#define TAGWRT_LSP_HINTS_H_

#include <cstddef>

#include "lsp/document.h"
#include "lsp/json.h"
#include "lsp/text_positions.h"

namespace tagwrt {

inline constexpr std::size_t HINT_LIMIT = 10000;

// InlayHints of the references in bytes [first, last) of the text.
Json inlay_hints_in(const Document& document, std::size_t first,
                    std::size_t last, Encoding encoding);

// CodeLenses, one a definition.
Json code_lenses_of(const Document& document, Encoding encoding);

}  // namespace tagwrt

#endif  // TAGWRT_LSP_HINTS_H_
