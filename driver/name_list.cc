/*
 * Packs names into one byte block, records where each starts, and answers membership by binary
 * search over the starts. Only settle puts the starts in name order, so it has to run after the
 * last add_name and before holds.
 */
#include "driver/name_list.h"

#include <algorithm>
#include <limits>

#include "translate/fatal.h"

namespace tagwrt {
namespace {

std::string_view name_at(const NameList& list, std::uint32_t start) {
  return std::string_view(list.bytes.data() + start);
}

}  // namespace

void add_name(NameList& list, std::string_view name) {
  name = name.substr(0, name.find('\0'));
  // A start past 32 bits would point into another name.
  if (name.size() >=
      std::numeric_limits<std::uint32_t>::max() - list.bytes.size()) {
    fatal(OUT_OF_MEMORY);
  }
  // Taken before the append, so it is the offset of the name's first byte: after "ab" and its NUL,
  // the next start is 3.
  list.starts.push_back(static_cast<std::uint32_t>(list.bytes.size()));
  list.bytes.append(name);
  list.bytes.push_back('\0');
}

void settle(NameList& list) {
  const auto by_name = [&](std::uint32_t a, std::uint32_t b) {
    return name_at(list, a) < name_at(list, b);
  };
  std::sort(list.starts.begin(), list.starts.end(), by_name);
  const auto same = [&](std::uint32_t a, std::uint32_t b) {
    return name_at(list, a) == name_at(list, b);
  };
  // unique drops only neighbours that are equal, hence the sort first; a dropped name's bytes stay
  // in the block.
  list.starts.erase(std::unique(list.starts.begin(), list.starts.end(), same),
                    list.starts.end());
  // No shrink to fit: see settle(FileList&).
}

bool holds(const NameList& list, std::string_view name) {
  const auto found =
      std::lower_bound(list.starts.begin(), list.starts.end(), name,
                       [&](std::uint32_t start, std::string_view wanted) {
                         return name_at(list, start) < wanted;
                       });
  // lower_bound may stop at a longer name, as "a" does at "a.src", so equality decides.
  return found != list.starts.end() && name_at(list, *found) == name;
}

}  // namespace tagwrt
