// Every method the server takes, one row each, in one table: the dispatch
// of each message and initialize's capabilities both come from it. A new
// request is a row here and its handler in methods.cc (HACKING.md).
#ifndef TAGWRT_LSP_METHODS_H_
#define TAGWRT_LSP_METHODS_H_

#include <string_view>

#include "lsp/json.h"
#include "lsp/protocol.h"
#include "lsp/text_positions.h"

namespace tagwrt {

struct Server;  // server.h

struct Method {
  std::string_view name;
  // The handler of a request, or of a notification: one of them is set.
  Reply (*request)(Server& server, const Json* params);
  void (*notification)(Server& server, const Json* params);
  // What the row adds to the capabilities that initialize answers: a key
  // of ServerCapabilities and its value as JSON, or nothing.
  std::string_view capability;
  std::string_view offered;
};

// The row of the method of that name, nullptr where there is none.
const Method* find_method(std::string_view name);

// The capabilities that initialize answers: every row's, and the
// position encoding agreed.
Json capabilities(Encoding encoding);

}  // namespace tagwrt

#endif  // TAGWRT_LSP_METHODS_H_
