#include "lsp/ranges.h"

#include <algorithm>

namespace tagwrt {
namespace {

Json position(std::uint64_t line, std::uint32_t character) {
  return {{"line", line}, {"character", character}};
}

}  // namespace

Json line_range(const Document& document, std::uint64_t line, std::size_t first,
                std::size_t last, Encoding encoding) {
  const std::uint64_t index = line == 0 ? 0 : line - 1;
  const std::string_view text = line_text(document, index);
  first = std::min(first, text.size());
  last = std::clamp(last, first, text.size());
  return {{"start", position(index, units_before(text, first, encoding))},
          {"end", position(index, units_before(text, last, encoding))}};
}

Json site_range(const Document& document, const MarkerSite& site,
                Encoding encoding) {
  return line_range(document, site.line, site.column,
                    site.column + MARKER_LENGTH, encoding);
}

const MarkerSite* site_at(const Document& document, std::uint32_t line,
                          std::uint32_t character, Encoding encoding) {
  const std::size_t byte =
      byte_at(line_text(document, line), character, encoding);
  const std::vector<MarkerSite>& sites = document.notes.sites;
  // The sites stand in the order of the source: those of the line are one
  // stretch.
  auto it = std::lower_bound(
      sites.begin(), sites.end(), std::uint64_t{line} + 1,
      [](const MarkerSite& site, std::uint64_t at) { return site.line < at; });
  for (; it != sites.end() && it->line == std::uint64_t{line} + 1; ++it) {
    if (byte >= it->column && byte < it->column + MARKER_LENGTH) return &*it;
  }
  return nullptr;
}

const MarkerSite* definition_of(const Document& document,
                                const MarkerSite& site) {
  if (site.label == 0) return nullptr;
  if (site.marker == '^') return &site;
  // Each number is handed to one definition at most; a backward reference
  // finds it above, a forward one below.
  const std::vector<MarkerSite>& sites = document.notes.sites;
  const auto found =
      std::find_if(sites.begin(), sites.end(), [&](const MarkerSite& other) {
        return other.marker == '^' && other.label == site.label;
      });
  return found == sites.end() ? nullptr : &*found;
}

}  // namespace tagwrt
