/*
 * Finds the labelled marker at a position and answers from the other sites of the document's
 * notes. Each answer starts at labelled_site and is null when that finds nothing. Sites belong
 * together by their label number, and '^' is the marker of the one that defines the label.
 */
#include "lsp/queries.h"

#include "lsp/ranges.h"
#include "translate/context.h"
#include "translate/messages.h"
#include "translate/output.h"

namespace tagwrt {
namespace {

constexpr int HIGHLIGHT_READ = 2;
constexpr int HIGHLIGHT_WRITE = 3;

Json location(const Spot& spot, const MarkerSite& site) {
  return {{"uri", spot.uri},
          {"range", site_range(spot.document, site, spot.encoding)}};
}

// The marker at the spot, if it became a label.
const MarkerSite* labelled_site(const Spot& spot) {
  // A label of 0 means that the marker got none, so it is treated like no marker at all.
  const MarkerSite* site = site_at(spot.document, spot.offset);
  return site != nullptr && site->label != 0 ? site : nullptr;
}

}  // namespace

// The prefix is that of a freshly made context, not one taken from a document.
std::string label_text(std::uint16_t label) {
  return label_name(TranslationContext().prefix, label, false);
}

Json definition_at(const Spot& spot) {
  const MarkerSite* site = labelled_site(spot);
  const MarkerSite* definition =
      site == nullptr ? nullptr : definition_of(spot.document, *site);
  return definition == nullptr ? Json() : location(spot, *definition);
}

Json references_at(const Spot& spot, bool with_definition) {
  const MarkerSite* site = labelled_site(spot);
  if (site == nullptr) return Json();
  // The array exists before the search, so a label whose one site is its definition gives an empty
  // list, not null, when with_definition is false.
  Json all = Json::array();
  for (const MarkerSite& other : spot.document.notes.sites) {
    if (other.label != site->label) continue;
    if (other.marker == '^' && !with_definition) continue;
    all.push_back(location(spot, other));
  }
  return all;
}

Json highlights_at(const Spot& spot) {
  const MarkerSite* site = labelled_site(spot);
  if (site == nullptr) return Json();
  Json all = Json::array();
  for (const MarkerSite& other : spot.document.notes.sites) {
    if (other.label != site->label) continue;
    all.push_back(
        {{"range", site_range(spot.document, other, spot.encoding)},
         {"kind", other.marker == '^' ? HIGHLIGHT_WRITE : HIGHLIGHT_READ}});
  }
  return all;
}

Json hover_at(const Spot& spot) {
  const MarkerSite* site = labelled_site(spot);
  if (site == nullptr) return Json();
  const MarkerSite* definition = definition_of(spot.document, *site);
  std::string text = label_text(site->label);
  if (definition != nullptr) {
    text +=
        ", defined on line " +
        std::to_string(place_of(spot.document, definition->offset).line + 1);
  } else {
    text += ", never defined: " + std::string(UNDEFINED_LABEL);
  }
  return {{"contents", {{"kind", "plaintext"}, {"value", text}}},
          {"range", site_range(spot.document, *site, spot.encoding)}};
}

}  // namespace tagwrt
