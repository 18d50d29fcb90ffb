/*
 * Keeps files by identity in two forms. A FileSet can be asked at any time; a FileList takes files
 * unsorted through add_file and must go through settle before places_of_id or holds, whose binary
 * search needs the order.
 */
#include "driver/file_set.h"

#include <algorithm>

namespace tagwrt {

void remember_file(FileSet& set, const FileIdentity& file) {
  set.files.insert(file);
}

void remember_file(FileSet& set, std::FILE* stream) {
  const FileFacts facts = inspect(stream);
  if (facts.kind == FileKind::REGULAR) remember_file(set, facts.identity);
}

bool holds(const FileSet& set, const FileIdentity& file) {
  return find_same_file(set.files, file) != set.files.end();
}

void add_file(FileList& list, const FileIdentity& file) {
  list.files.push_back(store_identity(list.rests, file));
}

void settle(FileList& list) {
  // std::unique drops only equal neighbours, so the sort comes first.
  std::sort(list.files.begin(), list.files.end());
  list.files.erase(std::unique(list.files.begin(), list.files.end()),
                   list.files.end());
  // The room it grew into stays: pages never written cost no memory, and
  // a copy to fit would hold both for a while.
}

Places places_of_id(const FileList& list, const FileIdentity& file) {
  const auto begin = list.files.begin();
  // The search needs entries ordered by the low half of the id first; with no match, first and end
  // coincide and the range is empty.
  const auto first =
      std::lower_bound(begin, list.files.end(), file.file_low,
                       [](const StoredIdentity& a, std::uint64_t low) {
                         return id_low(a) < low;
                       });
  auto end = first;
  while (end != list.files.end() && id_low(*end) == file.file_low) ++end;
  return {static_cast<std::size_t>(first - begin),
          static_cast<std::size_t>(end - begin)};
}

bool holds(const FileList& list, const FileIdentity& file) {
  const Places places = places_of_id(list, file);
  for (std::size_t place = places.first; place < places.end; ++place) {
    // Entries such as {0, 12, 2049} and {7, 12, 2049} share the low half 12, so the whole identity
    // decides.
    if (same_file(file_at(list, place), file)) return true;
  }
  return false;
}

}  // namespace tagwrt
