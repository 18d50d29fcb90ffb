// The lifecycle is the protocol's: requests before initialize are refused,
// notifications then dropped; after shutdown every request is refused and
// exit ends the process with 0 (1 without a shutdown first). A message
// that is no JSON, no request or a request of the wrong shape gets its
// JSON-RPC error; a notification gets no answer, but one the server
// cannot take is logged to the client.
#include "lsp/server.h"

#include <utility>

#include "lsp/json.h"
#include "lsp/queries.h"

namespace tagwrt {
namespace {

// JSON-RPC's and the protocol's error codes.
constexpr int PARSE_ERROR = -32700;
constexpr int INVALID_REQUEST = -32600;
constexpr int METHOD_NOT_FOUND = -32601;
constexpr int INVALID_PARAMS = -32602;
constexpr int SERVER_NOT_INITIALIZED = -32002;

constexpr int LOG_ERROR = 1;
constexpr int SYNC_FULL = 1;

void send(Server& server, Json message) {
  message["jsonrpc"] = "2.0";
  const std::string text = json_text(message);
  server.output +=
      "Content-Length: " + std::to_string(text.size()) + "\r\n\r\n" + text;
}

void reply(Server& server, const Json& id, Json result) {
  send(server, {{"id", id}, {"result", std::move(result)}});
}

void refuse(Server& server, const Json& id, int code,
            const std::string& message) {
  send(server, {{"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void notify(Server& server, std::string_view method, Json params) {
  send(server, {{"method", method}, {"params", std::move(params)}});
}

void log_problem(Server& server, const std::string& text) {
  notify(server, "window/logMessage",
         {{"type", LOG_ERROR}, {"message", "tagwrt-lsp: " + text}});
}

// UTF-8 where the client offers it, else the protocol's default.
Encoding chosen_encoding(const Json* params) {
  const Json* offered = member(
      member(member(params, "capabilities"), "general"), "positionEncodings");
  if (offered != nullptr && offered->is_array()) {
    for (const Json& name : *offered) {
      if (name == "utf-8") return Encoding::UTF8;
    }
  }
  return Encoding::UTF16;
}

Json initialize_result(Server& server) {
  return {
      {"capabilities",
       {{"positionEncoding",
         server.encoding == Encoding::UTF8 ? "utf-8" : "utf-16"},
        {"textDocumentSync", {{"openClose", true}, {"change", SYNC_FULL}}},
        {"definitionProvider", true},
        {"referencesProvider", true},
        {"documentHighlightProvider", true},
        {"hoverProvider", true}}},
      {"serverInfo", {{"name", "tagwrt-lsp"}, {"version", TAGWRT_VERSION}}}};
}

void publish(Server& server, std::string_view uri, const Document* document) {
  Json params = {{"uri", uri}};
  if (document != nullptr) {
    params["version"] = document->version;
    params["diagnostics"] = diagnostics_of(*document, server.encoding);
  } else {
    params["diagnostics"] = Json::array();
  }
  notify(server, "textDocument/publishDiagnostics", std::move(params));
}

std::int64_t version_of(const Json* text_document) {
  const Json* version = member(text_document, "version");
  return version != nullptr && version->is_number_integer()
             ? version->get<std::int64_t>()
             : 0;
}

void open_document(Server& server, const Json* params) {
  const Json* item = member(params, "textDocument");
  const auto uri = string_member(item, "uri");
  auto text = string_member(item, "text");
  if (!uri || !text) {
    log_problem(server, "didOpen without textDocument.uri and .text");
    return;
  }
  Document& document = server.documents[*uri];
  document.version = version_of(item);
  set_text(document, std::move(*text));
  publish(server, *uri, &document);
}

// Full-text changes: the last whole text given is the document's.
void change_document(Server& server, const Json* params) {
  const Json* identifier = member(params, "textDocument");
  const auto uri = string_member(identifier, "uri");
  const Json* changes = member(params, "contentChanges");
  const auto open = uri ? server.documents.find(*uri) : server.documents.end();
  if (open == server.documents.end() || changes == nullptr ||
      !changes->is_array()) {
    log_problem(server, "didChange of no open document, or no changes");
    return;
  }
  const Json* whole = nullptr;
  for (const Json& change : *changes) {
    if (member(&change, "range") == nullptr && string_member(&change, "text")) {
      whole = &change;
    }
  }
  if (whole == nullptr) {
    log_problem(server,
                "didChange without the whole text; the server "
                "takes full-text changes only");
    return;
  }
  open->second.version = version_of(identifier);
  set_text(open->second, member(whole, "text")->get<std::string>());
  publish(server, *uri, &open->second);
}

void close_document(Server& server, const Json* params) {
  const auto uri = string_member(member(params, "textDocument"), "uri");
  if (!uri || server.documents.erase(*uri) == 0) {
    log_problem(server, "didClose of no open document");
    return;
  }
  publish(server, *uri, nullptr);
}

void handle_notification(Server& server, const std::string& method,
                         const Json* params) {
  if (method == "exit") {
    server.exit_asked = true;
    return;
  }
  if (server.phase != Phase::SERVING) return;
  if (method == "textDocument/didOpen") {
    open_document(server, params);
  } else if (method == "textDocument/didChange") {
    change_document(server, params);
  } else if (method == "textDocument/didClose") {
    close_document(server, params);
  }
  // Every other notification, "initialized" and "$/..." ones among them,
  // asks for nothing the server does.
}

enum class Query { NONE, DEFINITION, REFERENCES, HIGHLIGHTS, HOVER };

Query query_of(const std::string& method) {
  if (method == "textDocument/definition") return Query::DEFINITION;
  if (method == "textDocument/references") return Query::REFERENCES;
  if (method == "textDocument/documentHighlight") return Query::HIGHLIGHTS;
  if (method == "textDocument/hover") return Query::HOVER;
  return Query::NONE;
}

Json answer(const Spot& spot, Query query, const Json* params) {
  switch (query) {
  case Query::DEFINITION:
    return definition_at(spot);
  case Query::REFERENCES: {
    const Json* include =
        member(member(params, "context"), "includeDeclaration");
    return references_at(spot, include != nullptr && *include == true);
  }
  case Query::HIGHLIGHTS:
    return highlights_at(spot);
  case Query::HOVER:
  case Query::NONE:
    break;
  }
  return hover_at(spot);
}

// The requests about a position in an open document; false for any other.
bool answer_query(Server& server, const Json& id, const std::string& method,
                  const Json* params) {
  const Query query = query_of(method);
  if (query == Query::NONE) return false;
  const auto uri = string_member(member(params, "textDocument"), "uri");
  const Json* position = member(params, "position");
  const auto line = count_member(position, "line");
  const auto character = count_member(position, "character");
  if (!uri || !line || !character) {
    refuse(server, id, INVALID_PARAMS,
           method + " needs textDocument.uri and position.line, .character");
    return true;
  }
  const auto open = server.documents.find(*uri);
  if (open == server.documents.end()) {
    reply(server, id, Json());  // nothing is known of a closed document
    return true;
  }
  const Spot spot{open->second, *uri, *line, *character, server.encoding};
  reply(server, id, answer(spot, query, params));
  return true;
}

void handle_request(Server& server, const Json& id, const std::string& method,
                    const Json* params) {
  if (server.phase == Phase::STARTING) {
    if (method != "initialize") {
      refuse(server, id, SERVER_NOT_INITIALIZED,
             "the server is not initialized: initialize comes first");
      return;
    }
    server.encoding = chosen_encoding(params);
    server.phase = Phase::SERVING;
    reply(server, id, initialize_result(server));
    return;
  }
  if (server.phase == Phase::SHUT_DOWN) {
    refuse(server, id, INVALID_REQUEST,
           "the server is shut down: only exit is taken");
    return;
  }
  if (method == "initialize") {
    refuse(server, id, INVALID_REQUEST, "initialize was asked before");
  } else if (method == "shutdown") {
    server.phase = Phase::SHUT_DOWN;
    server.documents.clear();
    reply(server, id, Json());
  } else if (!answer_query(server, id, method, params)) {
    refuse(server, id, METHOD_NOT_FOUND, "unknown method: " + method);
  }
}

// Headers that gave no body (Frame::NO_LENGTH, Frame::TOO_LONG).
void answer_bad_frame(Server& server, Frame frame) {
  refuse(server, Json(),
         frame == Frame::TOO_LONG ? INVALID_REQUEST : PARSE_ERROR,
         frame == Frame::TOO_LONG
             ? "a message longer than the server takes (256 MiB); dropped"
             : "headers without a Content-Length the server can read");
}

}  // namespace

void handle_message(Server& server, std::string_view body) {
  const Json message = Json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    refuse(server, Json(), PARSE_ERROR, "the message is no JSON");
    return;
  }
  const Json* id = member(&message, "id");
  const bool id_usable =
      id != nullptr && (id->is_number_integer() || id->is_string());
  const auto method = string_member(&message, "method");
  if (!message.is_object() || string_member(&message, "jsonrpc") != "2.0" ||
      (id != nullptr && !id_usable)) {
    refuse(server, id_usable ? *id : Json(), INVALID_REQUEST,
           "no JSON-RPC 2.0 request or notification");
    return;
  }
  if (!method) {
    // A response: the server asks nothing, so it has nothing to match.
    if (id != nullptr && (member(&message, "result") != nullptr ||
                          member(&message, "error") != nullptr)) {
      return;
    }
    refuse(server, id_usable ? *id : Json(), INVALID_REQUEST,
           "a request needs a method");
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
    const Frame frame = next_frame(server.reader, server.body);
    if (frame == Frame::NONE) return;
    if (frame == Frame::BODY) {
      handle_message(server, server.body);
    } else {
      answer_bad_frame(server, frame);
    }
  }
}

int exit_status(const Server& server) {
  return server.phase == Phase::SHUT_DOWN ? 0 : 1;
}

}  // namespace tagwrt
