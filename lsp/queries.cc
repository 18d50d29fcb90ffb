#include "lsp/queries.h"

#include "lsp/ranges.h"
#include "translate/context.h"
#include "translate/messages.h"
#include "translate/output.h"

namespace tagwrt {
namespace {

constexpr int SEVERITY_ERROR = 1;
constexpr int HIGHLIGHT_READ = 2;
constexpr int HIGHLIGHT_WRITE = 3;

Json location(const Spot& spot, const MarkerSite& site) {
  return {{"uri", spot.uri},
          {"range", site_range(spot.document, site, spot.encoding)}};
}

// The marker at the spot, if it became a label.
const MarkerSite* labelled_site(const Spot& spot) {
  const MarkerSite* site =
      site_at(spot.document, spot.line, spot.character, spot.encoding);
  return site != nullptr && site->label != 0 ? site : nullptr;
}

}  // namespace

Json diagnostics_of(const Document& document, Encoding encoding) {
  Json all = Json::array();
  for (const NotedDiagnostic& noted : document.notes.diagnostics) {
    // Lines count from 1; the text of a line past the end is empty.
    const std::string_view text = line_text(document, noted.line - 1);
    std::size_t first = noted.column;
    std::size_t last = first + noted.length;
    if (noted.column == WHOLE_LINE) {
      first = 0;
      last = text.ends_with('\r') ? text.size() - 1 : text.size();
    } else if (noted.message == INVALID_CHARACTER && first < text.size()) {
      last = first + character_bytes(text, first);  // the whole character
    }
    Json range = line_range(document, noted.line, first, last, encoding);
    all.push_back({{"range", std::move(range)},
                   {"severity", SEVERITY_ERROR},
                   {"source", "tagwrt"},
                   {"message", noted.message}});
  }
  return all;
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
  // The name a translation with the default settings writes.
  std::string text =
      label_name(TranslationContext().prefix, site->label, false);
  if (definition != nullptr) {
    text += ", defined on line " + std::to_string(definition->line);
  } else {
    text += ", never defined: " + std::string(UNDEFINED_LABEL);
  }
  return {{"contents", {{"kind", "plaintext"}, {"value", text}}},
          {"range", site_range(spot.document, *site, spot.encoding)}};
}

}  // namespace tagwrt
