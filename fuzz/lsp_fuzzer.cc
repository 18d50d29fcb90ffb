// The language server on bytes from the client, and its answers about
// documents of any bytes. The first byte chooses:
//  - bit 0 clear: the rest is what the client sends, fed to the message
//    reader in pieces of a size the next bits choose, after an initialize
//    of the server's own where bit 1 is set (UTF-8 where bit 2 is).
//    Whatever comes, the server answers with well-formed messages only;
//  - bit 0 set: the rest is the text of a document, and the marker at
//    every byte of every line is asked about in both encodings. A
//    definition is a "^" of the same label, and every reference and
//    highlight has that label.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/invariant.h"
#include "lsp/document.h"
#include "lsp/json.h"
#include "lsp/queries.h"
#include "lsp/ranges.h"
#include "lsp/server.h"

namespace {

using tagwrt::Json;

// Every message the server wrote is a frame of a JSON-RPC 2.0 object.
void check_output(std::string_view output) {
  while (!output.empty()) {
    constexpr std::string_view HEAD = "Content-Length: ";
    if (!output.starts_with(HEAD)) fail("output is no frame");
    const std::size_t end = output.find("\r\n\r\n");
    if (end == std::string_view::npos) fail("frame without its empty line");
    const std::size_t length =
        std::stoul(std::string(output.substr(HEAD.size(), end)));
    const std::string_view body = output.substr(end + 4, length);
    if (body.size() != length) fail("frame shorter than its length");
    const Json message = Json::parse(body, nullptr, false);
    if (message.is_discarded() || message.value("jsonrpc", "") != "2.0") {
      fail("a message that is no JSON-RPC");
    }
    output.remove_prefix(end + 4 + length);
  }
}

void serve(const std::uint8_t* data, std::size_t size) {
  tagwrt::Server server;
  if (data[0] & 2) {
    const std::string init =
        data[0] & 4 ? R"({"jsonrpc":"2.0","id":0,"method":"initialize",)"
                      R"("params":{"capabilities":{"general":)"
                      R"({"positionEncodings":["utf-8"]}}}})"
                    : R"({"jsonrpc":"2.0","id":0,"method":"initialize",)"
                      R"("params":{"capabilities":{}}})";
    tagwrt::handle_message(server, init);
  }
  const std::size_t piece = 1 + (data[0] >> 3) * 7;
  for (std::size_t at = 1; at < size && !server.exit_asked; at += piece) {
    const std::size_t count = std::min(piece, size - at);
    tagwrt::handle_bytes(server,
                         {reinterpret_cast<const char*>(data) + at, count});
  }
  check_output(server.output);
}

// The label of the marker a Location or a range's start points at.
std::uint16_t label_at(const tagwrt::Document& document, const Json& range,
                       tagwrt::Encoding encoding, char* marker = nullptr) {
  const Json& start = range["start"];
  const tagwrt::MarkerSite* site =
      tagwrt::site_at(document, start["line"].get<std::uint32_t>(),
                      start["character"].get<std::uint32_t>(), encoding);
  if (site == nullptr) fail("an answer points at no marker");
  if (marker != nullptr) *marker = site->marker;
  return site->label;
}

void ask_everywhere(const std::uint8_t* data, std::size_t size) {
  tagwrt::Document document;
  tagwrt::set_text(
      document, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  for (tagwrt::Encoding encoding :
       {tagwrt::Encoding::UTF8, tagwrt::Encoding::UTF16}) {
    tagwrt::diagnostics_of(document, encoding);
    for (const tagwrt::MarkerSite& site : document.notes.sites) {
      const auto line = static_cast<std::uint32_t>(site.line - 1);
      const std::string_view text = tagwrt::line_text(document, line);
      for (std::size_t byte : {site.column, site.column + 1}) {
        const tagwrt::Spot spot{document, "u", line,
                                tagwrt::units_before(text, byte, encoding),
                                encoding};
        const Json definition = tagwrt::definition_at(spot);
        char marker = 0;
        if (!definition.is_null() &&
            (label_at(document, definition["range"], encoding, &marker) !=
                 site.label ||
             marker != '^')) {
          fail("a definition of another label");
        }
        const Json references = tagwrt::references_at(spot, true);
        const Json highlights = tagwrt::highlights_at(spot);
        if (references.is_null() != (site.label == 0)) {
          fail("references where no label is, or none where one is");
        }
        if (references.is_null()) continue;
        if (references.size() != highlights.size()) {
          fail("references and highlights differ");
        }
        for (const Json& reference : references) {
          if (label_at(document, reference["range"], encoding) != site.label) {
            fail("a reference of another label");
          }
        }
        tagwrt::hover_at(spot);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  if (data[0] & 1) {
    ask_everywhere(data, size);
  } else {
    serve(data, size);
  }
  return 0;
}
