// The protocol's words the server uses: its error codes, in one list, and
// what a request's handler answers.
#ifndef TAGWRT_LSP_PROTOCOL_H_
#define TAGWRT_LSP_PROTOCOL_H_

#include <string>
#include <utility>

#include "lsp/json.h"

namespace tagwrt {

// JSON-RPC's and the protocol's error codes.
enum ErrorCode : int {
  PARSE_ERROR = -32700,
  INVALID_REQUEST = -32600,
  METHOD_NOT_FOUND = -32601,
  INVALID_PARAMS = -32602,
  INTERNAL_ERROR = -32603,
  SERVER_NOT_INITIALIZED = -32002,
};

// A request's answer: a result, or an error and its message.
struct Reply {
  Json result;
  int error = 0;
  std::string message;
};

inline Reply answered(Json result) { return {std::move(result), 0, {}}; }

inline Reply failure(int code, std::string message) {
  return {Json(), code, std::move(message)};
}

}  // namespace tagwrt

#endif  // TAGWRT_LSP_PROTOCOL_H_
