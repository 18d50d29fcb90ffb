/*
 * Answers the messages of a Language Server Protocol client: each handler reads its params, works
 * on the Server it is given and returns a Reply or, for a notification, nothing. METHODS ties
 * method names to handlers, and both find_method and capabilities read that one table. Opening and
 * changing a document update server.documents and publish diagnostics; later requests look the
 * document up there and hand it to the query, hint and outline functions. Positions become byte
 * offsets by way of server.encoding, which initialize settles first.
 */
#include "lsp/methods.h"

#include <array>
#include <optional>
#include <string>

#include "lsp/diagnostics.h"
#include "lsp/hints.h"
#include "lsp/outline.h"
#include "lsp/queries.h"
#include "lsp/ranges.h"
#include "lsp/server.h"

namespace tagwrt {
namespace {

// The lifecycle.

Encoding chosen_encoding(const Json* params) {
  // The client's order of preference plays no part: "utf-8" anywhere in the list wins, so
  // ["utf-16", "utf-8"] still gives UTF8.
  const Json* offered = member(
      member(member(params, "capabilities"), "general"), "positionEncodings");
  if (offered != nullptr && offered->is_array()) {
    for (const Json& name : *offered) {
      if (name == "utf-8") return Encoding::UTF8;
    }
  }
  return Encoding::UTF16;  // the protocol's own
}

Reply initialize(Server& server, const Json* params) {
  // A second initialize is refused before anything changes, since a new encoding would shift the
  // meaning of positions the client sends afterwards.
  if (server.phase != Phase::STARTING) {
    return failure(INVALID_REQUEST, "initialize was asked before");
  }
  server.encoding = chosen_encoding(params);
  server.phase = Phase::SERVING;
  return answered(
      {{"capabilities", capabilities(server.encoding)},
       {"serverInfo", {{"name", "tagwrt-lsp"}, {"version", TAGWRT_VERSION}}}});
}

// Drops the documents at once but leaves exit_asked alone, so ending is left to exit. The reply
// carries a null result.
Reply shutdown(Server& server, const Json*) {
  server.phase = Phase::SHUT_DOWN;
  server.documents.clear();
  return answered(Json());
}

void exit(Server& server, const Json*) { server.exit_asked = true; }

// The documents.

void publish(Server& server, std::string_view uri, const Document* document) {
  Json params = {{"uri", uri}};
  if (document != nullptr) {
    params["version"] = document->version;
    params["diagnostics"] = diagnostics_of(*document, uri, server.encoding);
  } else {
    // A closed document gets an empty list rather than no message, because a client keeps showing
    // the last diagnostics it was sent until a new list replaces them.
    params["diagnostics"] = Json::array();
  }
  notify(server, "textDocument/publishDiagnostics", std::move(params));
}

// A version that is missing or no integer counts as 0 instead of failing the message.
std::int64_t version_of(const Json* text_document) {
  const Json* version = member(text_document, "version");
  return version != nullptr && version->is_number_integer()
             ? version->get<std::int64_t>()
             : 0;
}

// The whole text a change or an opening gives, moved out of the message.
std::optional<std::string> text_of(const Json* holder) {
  const Json* text = member(holder, "text");
  if (text == nullptr || !text->is_string()) return std::nullopt;
  // Moving the string out saves copying a large text, but leaves the message's "text" moved-from:
  // call this once per holder and don't read that member afterwards.
  return std::move(const_cast<Json*>(text)->get_ref<std::string&>());
}

void did_open(Server& server, const Json* params) {
  const Json* item = member(params, "textDocument");
  const auto uri = string_member(item, "uri");
  auto text = text_of(item);
  if (!uri || !text) {
    log_problem(server, "didOpen without textDocument.uri and .text");
    return;
  }
  // The entry is made on a first opening and reused if the uri is open already, so a repeated
  // didOpen replaces text and version.
  Document& document = server.documents[*uri];
  document.version = version_of(item);
  set_text(document, std::move(*text));
  publish(server, *uri, &document);
}

// The bytes a change's Range spans, where it is one.
std::optional<std::pair<std::size_t, std::size_t>> bytes_of(
    const Document& document, const Json* range, Encoding encoding) {
  const Json* start = member(range, "start");
  const Json* end = member(range, "end");
  const auto start_line = count_member(start, "line");
  const auto start_character = count_member(start, "character");
  const auto end_line = count_member(end, "line");
  const auto end_character = count_member(end, "character");
  if (!start_line || !start_character || !end_line || !end_character) {
    return std::nullopt;
  }
  const std::size_t first =
      offset_at(document, *start_line, *start_character, encoding);
  const std::size_t last =
      offset_at(document, *end_line, *end_character, encoding);
  // Equal ends are accepted and give an empty span, which is how an insertion arrives; only a
  // reversed range is refused.
  if (last < first) return std::nullopt;
  return std::pair{first, last};
}

// Each change in turn: an edit of a range, in the position encoding
// agreed, or the whole text where it gives no range.
void did_change(Server& server, const Json* params) {
  const Json* identifier = member(params, "textDocument");
  const auto uri = string_member(identifier, "uri");
  const Json* changes = member(params, "contentChanges");
  // Without a uri, end() stands in for the lookup, so the test below covers both a missing uri and
  // a document that is not open.
  const auto open = uri ? server.documents.find(*uri) : server.documents.end();
  if (open == server.documents.end() || changes == nullptr ||
      !changes->is_array()) {
    log_problem(server, "didChange of no open document, or no changes");
    return;
  }
  Document& document = open->second;
  // Each range counts in the text that the changes before it left, so the order must stay and
  // bytes_of is asked anew inside the loop. With "ab", inserting "x" at character 0 and then "y"
  // at character 1 gives "xyab".
  for (const Json& change : *changes) {
    auto text = text_of(&change);
    const Json* range = member(&change, "range");
    if (!text) {
      log_problem(server, "a change without its text");
      continue;
    }
    if (range == nullptr) {
      server.spare = replace_all(document, std::move(*text));
      continue;
    }
    const auto bytes = bytes_of(document, range, server.encoding);
    if (!bytes) {
      log_problem(server, "a change whose range is none");
      continue;
    }
    replace_bytes(document, bytes->first, bytes->second, *text);
  }
  document.version = version_of(identifier);
  // Runs once after the whole batch, not per edit, and before publish, which reports on the
  // document as it then stands.
  translate_document(document);
  publish(server, *uri, &document);
}

void did_close(Server& server, const Json* params) {
  const auto uri = string_member(member(params, "textDocument"), "uri");
  if (!uri || server.documents.erase(*uri) == 0) {
    log_problem(server, "didClose of no open document");
    return;
  }
  publish(server, *uri, nullptr);
}

// The requests about a document, and a place in it.

const Document* document_of(const Server& server, const std::string& uri) {
  const auto open = server.documents.find(uri);
  return open == server.documents.end() ? nullptr : &open->second;
}

// The spot a request asks about, or its failure; a closed document is
// answered with null, as nothing is known of it.
struct Asked {
  std::optional<Reply> answer;  // where the request is answered already
  std::string uri;
  // Null whenever answer is set and non-null otherwise, so callers test answer first and then
  // dereference this without a check.
  const Document* document = nullptr;
  std::size_t offset = 0;
};

Asked asked_position(const Server& server, const Json* params,
                     std::string_view method) {
  Asked asked;
  const auto uri = string_member(member(params, "textDocument"), "uri");
  const Json* position = member(params, "position");
  const auto line = count_member(position, "line");
  const auto character = count_member(position, "character");
  // Params are checked before the document is looked up, so a malformed request fails with
  // INVALID_PARAMS even if its document is closed.
  if (!uri || !line || !character) {
    asked.answer = failure(INVALID_PARAMS,
                           std::string(method) +
                               " needs textDocument.uri and position.line, "
                               ".character");
    return asked;
  }
  asked.uri = *uri;
  asked.document = document_of(server, *uri);
  if (asked.document == nullptr) {
    asked.answer = answered(Json());
    return asked;
  }
  asked.offset = offset_at(*asked.document, *line, *character, server.encoding);
  return asked;
}

// The query function is a template argument, so definition, highlights and hover share the checks
// and differ only in what they call. It must take a Spot alone; references_at needs a second
// argument, so references repeats these steps itself.
template <Json (*answer)(const Spot&)>
Reply at_position(Server& server, const Json* params, std::string_view method) {
  const Asked asked = asked_position(server, params, method);
  if (asked.answer) return *asked.answer;
  return answered(
      answer({*asked.document, asked.uri, asked.offset, server.encoding}));
}

Reply definition(Server& server, const Json* params) {
  return at_position<definition_at>(server, params, "textDocument/definition");
}

Reply highlights(Server& server, const Json* params) {
  return at_position<highlights_at>(server, params,
                                    "textDocument/documentHighlight");
}

Reply hover(Server& server, const Json* params) {
  return at_position<hover_at>(server, params, "textDocument/hover");
}

Reply references(Server& server, const Json* params) {
  const Asked asked = asked_position(server, params, "textDocument/references");
  if (asked.answer) return *asked.answer;
  const Json* include = member(member(params, "context"), "includeDeclaration");
  // Anything but a JSON true counts as false; comparing instead of converting avoids an exception
  // for a value of another type.
  return answered(
      references_at({*asked.document, asked.uri, asked.offset, server.encoding},
                    include != nullptr && *include == true));
}

// The document a request asks about as a whole: nullptr where it asks for
// none (failed says how), or is closed (answered with null).
const Document* asked_document(const Server& server, const Json* params,
                               std::string_view method,
                               std::optional<Reply>& failed) {
  const auto uri = string_member(member(params, "textDocument"), "uri");
  if (!uri) {
    failed = failure(INVALID_PARAMS,
                     std::string(method) + " needs textDocument.uri");
    return nullptr;
  }
  return document_of(server, *uri);
}

Reply inlay_hints(Server& server, const Json* params) {
  std::optional<Reply> failed;
  const Document* document =
      asked_document(server, params, "textDocument/inlayHint", failed);
  if (document == nullptr) return failed ? *failed : answered(Json());
  // The range is read only after the check for a closed document, since its bytes can be counted
  // only in a text. A closed document is thus answered with null even if the range is missing.
  const auto bytes =
      bytes_of(*document, member(params, "range"), server.encoding);
  if (!bytes) {
    return failure(INVALID_PARAMS, "textDocument/inlayHint needs a range");
  }
  return answered(
      inlay_hints_in(*document, bytes->first, bytes->second, server.encoding));
}

Reply code_lenses(Server& server, const Json* params) {
  std::optional<Reply> failed;
  const Document* document =
      asked_document(server, params, "textDocument/codeLens", failed);
  if (document == nullptr) return failed ? *failed : answered(Json());
  return answered(code_lenses_of(*document, server.encoding));
}

Reply symbols(Server& server, const Json* params) {
  std::optional<Reply> failed;
  const Document* document =
      asked_document(server, params, "textDocument/documentSymbol", failed);
  if (document == nullptr) return failed ? *failed : answered(Json());
  return answered(symbols_of(*document, server.encoding));
}

Reply folding_ranges(Server& server, const Json* params) {
  std::optional<Reply> failed;
  const Document* document =
      asked_document(server, params, "textDocument/foldingRange", failed);
  if (document == nullptr) return failed ? *failed : answered(Json());
  // Folding ranges are made of whole lines, so no encoding is passed on.
  return answered(folding_ranges_of(*document));
}

// The change kind of textDocument/didChange: edits, not whole texts.
constexpr std::string_view SYNC = R"({"openClose": true, "change": 2})";

// Names must be unique, as find_method stops at the first match. The didOpen row announces
// textDocumentSync for changes as well, since SYNC holds both openClose and change. Where a row
// has a capability, its last field must be valid JSON: capabilities parses it while initialize is
// being answered, and the parse throws on bad text.
constexpr std::array METHODS = {
    Method{"initialize", initialize, nullptr, "", ""},
    Method{"shutdown", shutdown, nullptr, "", ""},
    Method{"exit", nullptr, exit, "", ""},
    Method{"textDocument/didOpen", nullptr, did_open, "textDocumentSync", SYNC},
    Method{"textDocument/didChange", nullptr, did_change, "", ""},
    Method{"textDocument/didClose", nullptr, did_close, "", ""},
    Method{"textDocument/definition", definition, nullptr, "definitionProvider",
           "true"},
    Method{"textDocument/references", references, nullptr, "referencesProvider",
           "true"},
    Method{"textDocument/documentHighlight", highlights, nullptr,
           "documentHighlightProvider", "true"},
    Method{"textDocument/hover", hover, nullptr, "hoverProvider", "true"},
    Method{"textDocument/inlayHint", inlay_hints, nullptr, "inlayHintProvider",
           "true"},
    Method{"textDocument/codeLens", code_lenses, nullptr, "codeLensProvider",
           R"({"resolveProvider": false})"},
    Method{"textDocument/documentSymbol", symbols, nullptr,
           "documentSymbolProvider", "true"},
    Method{"textDocument/foldingRange", folding_ranges, nullptr,
           "foldingRangeProvider", "true"},
};

}  // namespace

// The name must match exactly, case included. The pointer leads into the constant table, so it
// stays good for the whole run.
const Method* find_method(std::string_view name) {
  for (const Method& method : METHODS) {
    if (method.name == name) return &method;
  }
  return nullptr;
}

Json capabilities(Encoding encoding) {
  Json all = {
      {"positionEncoding", encoding == Encoding::UTF8 ? "utf-8" : "utf-16"}};
  for (const Method& method : METHODS) {
    if (!method.capability.empty()) {
      // Parsing makes "true" a JSON boolean; assigned directly, it would reach the client as a
      // string.
      all[std::string(method.capability)] = Json::parse(method.offered);
    }
  }
  return all;
}

}  // namespace tagwrt
