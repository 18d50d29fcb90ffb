/*
 * Turns byte offsets into the protocol's positions and back, and finds markers among the
 * document's sites. Positions take two steps: the line and the byte within it, then that byte
 * counted in the client's units. The site lookups rely on the sites being sorted by offset, and
 * hand out pointers into that vector, which hold until it changes.
 */
#include "lsp/ranges.h"

#include <algorithm>

namespace tagwrt {

Json position_at(const Document& document, std::size_t offset,
                 Encoding encoding) {
  const TextPlace place = place_of(document, offset);
  const std::string_view line = line_text(document, place.line);
  // units_before needs a byte within the line; an offset beyond the line's text becomes the line's
  // end.
  const std::size_t byte = std::min(place.byte, line.size());
  return {{"line", place.line},
          {"character", units_before(line, byte, encoding)}};
}

std::size_t offset_at(const Document& document, std::uint32_t line,
                      std::uint32_t character, Encoding encoding) {
  if (line >= document.line_starts.size()) return document.text.size();
  return document.line_starts[line] +
         byte_at(line_text(document, line), character, encoding);
}

Json range_of(const Document& document, std::size_t first, std::size_t last,
              Encoding encoding) {
  return {{"start", position_at(document, first, encoding)},
          {"end", position_at(document, last, encoding)}};
}

Json site_range(const Document& document, const MarkerSite& site,
                Encoding encoding) {
  return range_of(document, site.offset, site.offset + MARKER_LENGTH, encoding);
}

const MarkerSite* site_at(const Document& document, std::size_t offset) {
  const std::vector<MarkerSite>& sites = document.notes.sites;
  // Sites stand in the order of the source, a marker's two bytes each.
  const auto starting = std::lower_bound(
      sites.begin(), sites.end(), offset,
      [](const MarkerSite& site, std::size_t at) { return site.offset < at; });
  if (starting != sites.end() && starting->offset == offset) return &*starting;
  if (starting != sites.begin()) {
    const MarkerSite& before = *(starting - 1);
    // With markers at 10 and 12, offset 11 is inside the first, 12 starts the second and was taken
    // above, 14 is just after the second, and 15 finds none.
    if (offset <= before.offset + MARKER_LENGTH) return &before;
  }
  return nullptr;
}

const MarkerSite* definition_of(const Document& document,
                                const MarkerSite& site) {
  if (site.label == 0) return nullptr;
  if (site.marker == '^') return &site;
  // Each number is handed to one definition at most; a backward reference
  // finds it above, a forward one below, mostly close by.
  const std::vector<MarkerSite>& sites = document.notes.sites;
  const auto is_it = [&](const MarkerSite& other) {
    return other.marker == '^' && other.label == site.label;
  };
  // The index comes from the site's address, so site must be an element of this vector, not a
  // copy.
  const auto here = sites.begin() + (&site - sites.data());
  if (site.marker == '<') {
    // The reversed iterator begins at the element just before site, so the nearest definition
    // above is found first.
    const auto found =
        std::find_if(std::make_reverse_iterator(here), sites.rend(), is_it);
    return found == sites.rend() ? nullptr : &*found;
  }
  const auto found = std::find_if(here, sites.end(), is_it);
  return found == sites.end() ? nullptr : &*found;
}

}  // namespace tagwrt
