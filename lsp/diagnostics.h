// What an open document's publishDiagnostics says: the tool's own line
// diagnostics, each at what it is about, a label not found with the scope
// close it owes to; a hint at each label defined and never used; at most
// DIAGNOSTIC_LIMIT of them, the last then saying how many more there are.
#ifndef TAGWRT_LSP_DIAGNOSTICS_H_
#define TAGWRT_LSP_DIAGNOSTICS_H_

#include <string_view>

#include "lsp/document.h"
#include "lsp/json.h"
#include "lsp/text_positions.h"

namespace tagwrt {

Json diagnostics_of(const Document& document, std::string_view uri,
                    Encoding encoding);

}  // namespace tagwrt

#endif  // TAGWRT_LSP_DIAGNOSTICS_H_
