/*
 * Turns an open document into two views for the editor: a tree of symbols and a list of folding
 * ranges. Both cut the text into the same consecutive scopes with scopes_of and trim each with
 * scope_end, so they agree on where a scope stops. Everything is computed afresh from the document
 * and its notes.
 */
#include "lsp/outline.h"

#include <algorithm>
#include <string>
#include <vector>

#include "lsp/queries.h"
#include "lsp/ranges.h"

namespace tagwrt {
namespace {

constexpr int SYMBOL_FUNCTION = 12;
constexpr int SYMBOL_KEY = 20;

// A scope: the bytes of its lines, [first, last).
struct Scope {
  std::size_t first, last;
};

// The scopes: from the start of the text, and from each "^!" on.
std::vector<Scope> scopes_of(const Document& document) {
  std::vector<Scope> scopes;
  std::size_t first = 0;
  // The closes must be in ascending order, as each ends one scope and starts the next: closes at
  // bytes 10 and 25 of a 40-byte text give [0,10), [10,25) and [25,40). A close at the current
  // start adds no empty scope.
  for (const std::uint64_t line : document.notes.scope_closes) {
    const std::size_t close = translation_line_start(document, line);
    if (close > first) scopes.push_back({first, close});
    first = close;
  }
  // An empty text still yields one scope, [0,0).
  if (first < document.text.size() || scopes.empty()) {
    scopes.push_back({first, document.text.size()});
  }
  return scopes;
}

bool starts_name(char ch) {
  // The cast is needed because isalpha is undefined for the negative values a plain char can hold.
  return std::isalpha(static_cast<unsigned char>(ch)) || ch == '_' ||
         ch == '.' || ch == '$' || ch == '@';
}
bool in_name(char ch) {
  return starts_name(ch) || std::isdigit(static_cast<unsigned char>(ch));
}

// The first label of the assembler's own in bytes [first, last) of text: a
// name right at the start of a line, a colon after it.
std::string first_plain_label(std::string_view text, std::size_t first,
                              std::size_t last) {
  // The start must be a line's first byte. "foo:" gives "foo", while an indented label or "1:" is
  // passed over.
  for (std::size_t at = first; at < last;) {
    std::size_t end = at;
    if (starts_name(text[end])) {
      while (end < last && in_name(text[end])) ++end;
      if (end < last && text[end] == ':') {
        return std::string(text.substr(at, end - at));
      }
    }
    const std::size_t newline = text.find('\n', at);
    if (newline == std::string_view::npos) break;
    at = newline + 1;
  }
  return {};
}

// The bytes of a scope without the line end of its last line.
std::size_t scope_end(std::string_view text, const Scope& scope) {
  std::size_t end = scope.last;
  // Blank lines at the end go too: "a:\r\n\n" shrinks from 5 bytes to 2.
  while (end > scope.first &&
         (text[end - 1] == '\n' || text[end - 1] == '\r')) {
    --end;
  }
  return end;
}

}  // namespace

Json symbols_of(const Document& document, Encoding encoding) {
  const std::vector<MarkerSite>& sites = document.notes.sites;
  Json all = Json::array();
  // This cursor runs on through the scopes without a reset, so the sites must be sorted by offset.
  std::size_t site = 0;
  std::size_t listed = 0;
  for (const Scope& scope : scopes_of(document)) {
    if (all.size() + listed >= OUTLINE_LIMIT) break;
    const std::size_t end = scope_end(document.text, scope);
    Json children = Json::array();
    for (; site < sites.size() && sites[site].offset < scope.last; ++site) {
      const MarkerSite& one = sites[site];
      if (one.marker != '^' || one.label == 0 || listed >= OUTLINE_LIMIT) {
        continue;
      }
      ++listed;
      Json range = site_range(document, one, encoding);
      children.push_back(
          {{"name", std::string("^") + static_cast<char>('0' + one.digit) +
                        " " + label_text(one.label)},
           {"kind", SYMBOL_KEY},
           {"range", range},
           {"selectionRange", range}});
    }
    std::string name = first_plain_label(document.text, scope.first, end);
    if (name.empty()) {
      name = "lines " +
             std::to_string(place_of(document, scope.first).line + 1) + "-" +
             std::to_string(place_of(document, end).line + 1);
    }
    const Json whole = range_of(document, scope.first, end, encoding);
    // The protocol wants selectionRange inside range; an empty one at the scope's start fits even
    // an empty scope.
    all.push_back({{"name", name},
                   {"kind", SYMBOL_FUNCTION},
                   {"range", whole},
                   {"selectionRange",
                    range_of(document, scope.first, scope.first, encoding)},
                   {"children", std::move(children)}});
  }
  return all;
}

Json folding_ranges_of(const Document& document) {
  Json all = Json::array();
  for (const Scope& scope : scopes_of(document)) {
    const std::uint32_t first = place_of(document, scope.first).line;
    const std::uint32_t last =
        place_of(document, scope_end(document.text, scope)).line;
    // A scope on a single line has nothing to fold.
    if (last > first && all.size() < OUTLINE_LIMIT) {
      all.push_back(
          {{"startLine", first}, {"endLine", last}, {"kind", "region"}});
    }
  }
  return all;
}

}  // namespace tagwrt
