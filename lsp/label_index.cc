/*
 * Sorts the places of a document's marker sites by label, so that a label's definition or its
 * references are found without a search. The index holds places, not pointers, and must be made
 * again once the sites change.
 */
#include "lsp/label_index.h"

namespace tagwrt {
namespace {

// One for each value of a 16-bit label, so lookups need no range check.
constexpr std::size_t LABELS = std::size_t{1} << 16;

}  // namespace

// A count by label, then its sums as the starts of the stretches: the
// references go into their label's stretch in one more pass.
LabelIndex index_labels(const Document& document) {
  const std::vector<MarkerSite>& sites = document.notes.sites;
  LabelIndex index;
  index.definition.assign(LABELS, 0);
  index.first.assign(LABELS + 1, 0);
  for (std::size_t place = 0; place < sites.size(); ++place) {
    const MarkerSite& site = sites[place];
    if (site.label == 0) continue;
    if (site.marker == '^') {
      // Where a label is defined twice, the later site stays.
      index.definition[site.label] = static_cast<std::uint32_t>(place + 1);
    } else {
      // Counted one slot up, so that the sums give starts: two uses of label 1 and one of label 2
      // make first[1] = 0, first[2] = 2, first[3] = 3.
      ++index.first[site.label + 1];
    }
  }
  for (std::size_t label = 1; label <= LABELS; ++label) {
    index.first[label] += index.first[label - 1];
  }
  index.references.resize(index.first[LABELS]);
  // A copy to advance while filling, as first must keep the starts.
  std::vector<std::uint32_t> next(index.first.begin(), index.first.end() - 1);
  for (std::size_t place = 0; place < sites.size(); ++place) {
    const MarkerSite& site = sites[place];
    if (site.label == 0 || site.marker == '^') continue;
    index.references[next[site.label]++] = static_cast<std::uint32_t>(place);
  }
  return index;
}

const MarkerSite* definition_of_label(const Document& document,
                                      const LabelIndex& index,
                                      std::uint16_t label) {
  const std::uint32_t place = index.definition[label];
  return place == 0 ? nullptr : &document.notes.sites[place - 1];
}

std::span<const std::uint32_t> references_to(const LabelIndex& index,
                                             std::uint16_t label) {
  return std::span<const std::uint32_t>(index.references)
      .subspan(index.first[label], index.first[label + 1] - index.first[label]);
}

}  // namespace tagwrt
