// The lifecycle is the protocol's: requests before initialize are refused,
// notifications then dropped; after shutdown every request is refused and
// exit ends the process with 0 (1 without a shutdown first). A message
// that is no JSON, no request or a request of the wrong shape gets its
// JSON-RPC error; a notification gets no answer, but one the server
// cannot take is logged to the client. What each method does is its row's
// in methods.cc.
#include "lsp/server.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "lsp/message_parse.h"
#include "lsp/methods.h"

namespace tagwrt {
namespace {

constexpr int LOG_ERROR = 1;

void send(Server& server, Json message) {
  message["jsonrpc"] = "2.0";
  const std::string text = json_text(message);
  server.output +=
      "Content-Length: " + std::to_string(text.size()) + "\r\n\r\n" + text;
}

void answer(Server& server, const Json& id, Reply reply) {
  if (reply.error == 0) {
    send(server, {{"id", id}, {"result", std::move(reply.result)}});
  } else {
    send(server,
         {{"id", id},
          {"error", {{"code", reply.error}, {"message", reply.message}}}});
  }
}

void handle_notification(Server& server, const std::string& name,
                         const Json* params) {
  const Method* method = find_method(name);
  // Every other notification, "initialized" and "$/..." ones among them,
  // asks for nothing the server does.
  if (method == nullptr || method->notification == nullptr) return;
  if (server.phase != Phase::SERVING && name != "exit") return;
  try {
    method->notification(server, params);
  } catch (const std::exception& failed) {
    log_problem(server, name + " failed: " + failed.what());
  }
}

void handle_request(Server& server, const Json& id, const std::string& name,
                    const Json* params) {
  if (server.phase == Phase::STARTING && name != "initialize") {
    answer(server, id,
           failure(SERVER_NOT_INITIALIZED,
                   "the server is not initialized: initialize comes first"));
    return;
  }
  if (server.phase == Phase::SHUT_DOWN) {
    answer(server, id,
           failure(INVALID_REQUEST,
                   "the server is shut down: only exit is taken"));
    return;
  }
  const Method* method = find_method(name);
  if (method == nullptr || method->request == nullptr) {
    answer(server, id, failure(METHOD_NOT_FOUND, "unknown method: " + name));
    return;
  }
  answer(server, id, run_request(server, *method, params));
}

// Headers that gave no body (Frame::NO_LENGTH, Frame::TOO_LONG).
void answer_bad_frame(Server& server, Frame frame) {
  answer(server, Json(),
         frame == Frame::TOO_LONG
             ? failure(INVALID_REQUEST,
                       "a message longer than the server takes (256 MiB); "
                       "dropped")
             : failure(PARSE_ERROR,
                       "headers without a Content-Length the server can read"));
}

}  // namespace

void notify(Server& server, std::string_view method, Json params) {
  send(server, {{"method", method}, {"params", std::move(params)}});
}

void log_problem(Server& server, const std::string& text) {
  notify(server, "window/logMessage",
         {{"type", LOG_ERROR}, {"message", "tagwrt-lsp: " + text}});
}

Reply run_request(Server& server, const Method& method, const Json* params) {
  try {
    return method.request(server, params);
  } catch (const std::exception& failed) {
    return failure(INTERNAL_ERROR,
                   std::string(method.name) + " failed: " + failed.what());
  }
}

void handle_message(Server& server, std::string_view body) {
  // Handlers may move its texts out.
  Json message = parse_message(body, server.spare);
  if (message.is_discarded()) {
    answer(server, Json(), failure(PARSE_ERROR, "the message is no JSON"));
    return;
  }
  const Json* id = member(&message, "id");
  const bool id_usable =
      id != nullptr && (id->is_number_integer() || id->is_string());
  const auto method = string_member(&message, "method");
  if (!message.is_object() || string_member(&message, "jsonrpc") != "2.0" ||
      (id != nullptr && !id_usable)) {
    answer(server, id_usable ? *id : Json(),
           failure(INVALID_REQUEST, "no JSON-RPC 2.0 request or notification"));
    return;
  }
  if (!method) {
    // A response: the server asks nothing, so it has nothing to match.
    if (id != nullptr && (member(&message, "result") != nullptr ||
                          member(&message, "error") != nullptr)) {
      return;
    }
    answer(server, id_usable ? *id : Json(),
           failure(INVALID_REQUEST, "a request needs a method"));
    return;
  }
  const Json* params = member(&message, "params");
  if (id != nullptr) {
    handle_request(server, *id, *method, params);
  } else {
    handle_notification(server, *method, params);
  }
}

void handle_bytes(Server& server, std::string_view bytes) {
  feed_frames(server.reader, bytes);
  while (!server.exit_asked) {
    std::string_view body;
    const Frame frame = next_frame(server.reader, body);
    if (frame == Frame::NONE) break;
    if (frame == Frame::BODY) {
      handle_message(server, body);
    } else {
      answer_bad_frame(server, frame);
    }
  }
  // The room the largest open document's next whole text will need stays.
  std::size_t largest = 0;
  for (const auto& [uri, document] : server.documents) {
    largest = std::max(largest, document.text.size());
  }
  give_back_room(server.reader, 2 * largest);
  if (server.spare.capacity() > 2 * largest) std::string().swap(server.spare);
}

int exit_status(const Server& server) {
  return server.phase == Phase::SHUT_DOWN ? 0 : 1;
}

}  // namespace tagwrt
