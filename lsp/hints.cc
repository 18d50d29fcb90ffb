/*
 * Builds the inlay hints and code lenses as JSON from the marker sites the translation noted.
 * Hints cover only the sites in the range asked for and look up the definition of each reference
 * separately. Lenses cover the whole document, so the labels are indexed once and each title reads
 * its uses from that index. Both turn byte offsets into the client's lines, so the notes must
 * belong to the current text.
 */
#include "lsp/hints.h"

#include <algorithm>
#include <string>

#include "lsp/label_index.h"
#include "lsp/queries.h"
#include "lsp/ranges.h"

namespace tagwrt {
namespace {

// The lines a lens lists, before it says how many more there are.
constexpr std::size_t LINES_LISTED = 8;

// place_of counts lines from 0, editors from 1.
std::uint32_t line_number(const Document& document, const MarkerSite& site) {
  return place_of(document, site.offset).line + 1;
}

// "?02 · used on 22, 25", or "?06 · never used".
std::string lens_title(const Document& document, const LabelIndex& index,
                       const MarkerSite& definition) {
  std::string title = label_text(definition.label) + " \u00b7 ";
  const auto uses = references_to(index, definition.label);
  if (uses.empty()) return title + "never used";
  title += "used on ";
  // With 10 uses the first 8 are listed, then "and 2 more".
  for (std::size_t i = 0; i < uses.size() && i < LINES_LISTED; ++i) {
    if (i > 0) title += ", ";
    title +=
        std::to_string(line_number(document, document.notes.sites[uses[i]]));
  }
  if (uses.size() > LINES_LISTED) {
    title += " and " + std::to_string(uses.size() - LINES_LISTED) + " more";
  }
  return title;
}

}  // namespace

Json inlay_hints_in(const Document& document, std::size_t first,
                    std::size_t last, Encoding encoding) {
  const std::vector<MarkerSite>& sites = document.notes.sites;
  // The binary search needs the sites in order of offset; the loop below relies on it too when it
  // stops at last.
  auto site = std::lower_bound(
      sites.begin(), sites.end(), first,
      [](const MarkerSite& one, std::size_t at) { return one.offset < at; });
  Json all = Json::array();
  for (; site != sites.end() && site->offset < last; ++site) {
    // Definitions get no hint, and label 0 is passed over, as index_labels does.
    if (site->marker == '^' || site->label == 0) continue;
    if (all.size() >= HINT_LIMIT) break;
    const MarkerSite* definition = definition_of(document, *site);
    // A reference without a definition has no line to show.
    if (definition == nullptr) continue;
    // The marker alone picks the arrow; the two lines are not compared.
    const char* arrow = site->marker == '<' ? "\u2191" : "\u2193";
    all.push_back(
        {{"position",
          position_at(document, site->offset + MARKER_LENGTH, encoding)},
         {"label", arrow + std::to_string(line_number(document, *definition))},
         {"paddingLeft", true}});
  }
  return all;
}

Json code_lenses_of(const Document& document, Encoding encoding) {
  const LabelIndex index = index_labels(document);
  Json all = Json::array();
  for (const MarkerSite& site : document.notes.sites) {
    if (site.marker != '^' || site.label == 0) continue;
    if (all.size() >= HINT_LIMIT) break;
    // The command's name is empty: the lens only shows its title.
    all.push_back(
        {{"range", site_range(document, site, encoding)},
         {"command",
          {{"title", lens_title(document, index, site)}, {"command", ""}}}});
  }
  return all;
}

}  // namespace tagwrt
