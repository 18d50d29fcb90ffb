// The outline of an open document: one symbol a scope (the lines up to a
// "^!", from one to the next), named by its first label of the assembler's
// own (a name and a colon at the start of a line) or by its lines, with
// the label definitions in it as its children; and a folding range a
// scope. At most OUTLINE_LIMIT of them, scopes and definitions, are listed.
#ifndef TAGWRT_LSP_OUTLINE_H_
#define TAGWRT_LSP_OUTLINE_H_

#include <cstddef>

#include "lsp/document.h"
#include "lsp/json.h"
#include "lsp/text_positions.h"

namespace tagwrt {

inline constexpr std::size_t OUTLINE_LIMIT = 10000;

// DocumentSymbols.
Json symbols_of(const Document& document, Encoding encoding);

// FoldingRanges.
Json folding_ranges_of(const Document& document);

}  // namespace tagwrt

#endif  // TAGWRT_LSP_OUTLINE_H_
