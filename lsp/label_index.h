// For each label number of a document: where it is defined and where it
// is used, from the translation's notes, made when an answer needs it.
#ifndef TAGWRT_LSP_LABEL_INDEX_H_
#define TAGWRT_LSP_LABEL_INDEX_H_

#include <cstdint>
#include <span>
#include <vector>

#include "lsp/document.h"
#include "translate/notes.h"

namespace tagwrt {

struct LabelIndex {
  // By label: 1 + the place of its definition among the sites; 0: none.
  std::vector<std::uint32_t> definition;
  // The places of the references among the sites, by label, each label's
  // in the order of the source; first[label] is where its stretch starts.
  std::vector<std::uint32_t> references;
  std::vector<std::uint32_t> first;  // one more than there are labels
};

LabelIndex index_labels(const Document& document);

// The definition of label, nullptr where it has none.
const MarkerSite* definition_of_label(const Document& document,
                                      const LabelIndex& index,
                                      std::uint16_t label);

// The places among the sites of the references to label.
std::span<const std::uint32_t> references_to(const LabelIndex& index,
                                             std::uint16_t label);

}  // namespace tagwrt

#endif  // TAGWRT_LSP_LABEL_INDEX_H_
