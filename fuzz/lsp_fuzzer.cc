// The language server on bytes from the client, and its answers about
// documents of any bytes. The first byte chooses:
//  - bit 0 clear: the rest is what the client sends, fed to the message
//    reader in pieces of a size the next bits choose, after an initialize
//    of the server's own where bit 1 is set (UTF-8 where bit 2 is).
//    Whatever comes, the server answers with well-formed messages only;
//  - bit 0 set: the rest is the text of a document, and the marker at
//    every byte of every line is asked about in both encodings. A
//    definition is a "^" of the same label, and every reference and
//    highlight has that label; every inlay hint stands after a reference
//    and names the line of its definition, every code lens is on a
//    definition, and the outline and the folding ranges are made. Where
//    bit 1 is set too, a piece of the text is replaced by another, and
//    the lines found again around it are those of the new text whole.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/invariant.h"
#include "lsp/diagnostics.h"
#include "lsp/document.h"
#include "lsp/hints.h"
#include "lsp/json.h"
#include "lsp/outline.h"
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

// The marker a Position points at.
const tagwrt::MarkerSite* site_at_position(const tagwrt::Document& document,
                                           const Json& position,
                                           tagwrt::Encoding encoding) {
  return tagwrt::site_at(
      document,
      tagwrt::offset_at(document, position["line"].get<std::uint32_t>(),
                        position["character"].get<std::uint32_t>(), encoding));
}

// The label of the marker a Location or a range's start points at.
std::uint16_t label_at(const tagwrt::Document& document, const Json& range,
                       tagwrt::Encoding encoding, char* marker = nullptr) {
  const tagwrt::MarkerSite* site =
      site_at_position(document, range["start"], encoding);
  if (site == nullptr) fail("an answer points at no marker");
  if (marker != nullptr) *marker = site->marker;
  return site->label;
}

void check_hints(const tagwrt::Document& document, tagwrt::Encoding encoding) {
  for (const Json& hint :
       tagwrt::inlay_hints_in(document, 0, document.text.size(), encoding)) {
    const tagwrt::MarkerSite* site =
        site_at_position(document, hint["position"], encoding);
    if (site == nullptr || site->marker == '^') {
      fail("an inlay hint after no reference");
    }
    const tagwrt::MarkerSite* definition =
        tagwrt::definition_of(document, *site);
    const std::string line =
        std::to_string(tagwrt::place_of(document, definition->offset).line + 1);
    if (!hint["label"].get<std::string>().ends_with(line)) {
      fail("an inlay hint names another line than the definition's");
    }
  }
  for (const Json& lens : tagwrt::code_lenses_of(document, encoding)) {
    char marker = 0;
    label_at(document, lens["range"], encoding, &marker);
    if (marker != '^') fail("a code lens on no definition");
  }
  tagwrt::symbols_of(document, encoding);
  tagwrt::folding_ranges_of(document);
}

void ask_everywhere(const tagwrt::Document& document) {
  for (tagwrt::Encoding encoding :
       {tagwrt::Encoding::UTF8, tagwrt::Encoding::UTF16}) {
    tagwrt::diagnostics_of(document, "u", encoding);
    check_hints(document, encoding);
    for (const tagwrt::MarkerSite& site : document.notes.sites) {
      for (std::size_t byte : {site.offset, site.offset + 1, site.offset + 2}) {
        const tagwrt::Spot spot{document, "u", byte, encoding};
        const Json definition = tagwrt::definition_at(spot);
        char marker = 0;
        if (!definition.is_null() &&
            (label_at(document, definition["range"], encoding, &marker) !=
                 tagwrt::site_at(document, byte)->label ||
             marker != '^')) {
          fail("a definition of another label");
        }
        const Json references = tagwrt::references_at(spot, true);
        const Json highlights = tagwrt::highlights_at(spot);
        const std::uint16_t label = tagwrt::site_at(document, byte)->label;
        if (references.is_null() != (label == 0)) {
          fail("references where no label is, or none where one is");
        }
        if (references.is_null()) continue;
        if (references.size() != highlights.size()) {
          fail("references and highlights differ");
        }
        for (const Json& reference : references) {
          if (label_at(document, reference["range"], encoding) != label) {
            fail("a reference of another label");
          }
        }
        tagwrt::hover_at(spot);
      }
    }
  }
}

// The rest of the input: two bytes for where the piece replaced starts and
// ends, the new text after them.
void edit(tagwrt::Document& document, std::string_view rest) {
  if (rest.size() < 2) return;
  const std::size_t size = document.text.size() + 1;
  std::size_t first = static_cast<unsigned char>(rest[0]) * size / 256;
  std::size_t last = static_cast<unsigned char>(rest[1]) * size / 256;
  if (last < first) std::swap(first, last);
  tagwrt::replace_bytes(document, first, last, rest.substr(2));
  tagwrt::translate_document(document);
  tagwrt::Document whole;
  tagwrt::set_text(whole, document.text);
  if (whole.line_starts != document.line_starts ||
      whole.translation_starts != document.translation_starts) {
    fail("the lines after an edit are not those of the new text");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  if (data[0] & 1) {
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1,
                                size - 1);
    const std::size_t split = data[0] & 2 ? rest.size() / 2 : rest.size();
    tagwrt::Document document;
    tagwrt::set_text(document, std::string(rest.substr(0, split)));
    if (data[0] & 2) edit(document, rest.substr(split));
    ask_everywhere(document);
  } else {
    serve(data, size);
  }
  return 0;
}
