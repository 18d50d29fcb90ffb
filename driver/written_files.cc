#include "driver/written_files.h"

#include <algorithm>

namespace tagwrt {
namespace {

// The most files that wait outside the order before they are merged in:
// an insert moves at most this many, a merge comes once in as many.
constexpr std::size_t RECENT_MOST = 256;

bool before(const WrittenFile& entry, const FileIdentity& file) {
  return entry.file < file;
}

// The first file of [first, last), which is in order, that may be file.
const WrittenFile* first_same_file(const WrittenFile* first,
                                   const WrittenFile* last,
                                   const FileIdentity& file) {
  for (const WrittenFile* it =
           std::lower_bound(first, last, first_of_id(file), before);
       it != last && same_id(it->file, file); ++it) {
    if (same_file(it->file, file)) return it;
  }
  return nullptr;
}

}  // namespace

const Written* find_written(const WrittenFiles& table,
                            const FileIdentity& file) {
  const WrittenFile* begin = table.files.data();
  const WrittenFile* middle = begin + table.in_order;
  const WrittenFile* end = begin + table.files.size();
  const WrittenFile* old = first_same_file(begin, middle, file);
  const WrittenFile* recent = first_same_file(middle, end, file);
  if (old == nullptr) return recent == nullptr ? nullptr : &recent->written;
  if (recent != nullptr && recent->file < old->file) return &recent->written;
  return &old->written;
}

Written* find_written(WrittenFiles& table, const FileIdentity& file) {
  return const_cast<Written*>(
      find_written(static_cast<const WrittenFiles&>(table), file));
}

void add_written(WrittenFiles& table, const FileIdentity& file,
                 const Written& written) {
  std::vector<WrittenFile>& files = table.files;
  const WrittenFile entry{file, written};
  if (files.size() == table.in_order &&
      (files.empty() || files.back().file < file)) {
    files.push_back(entry);
    ++table.in_order;
    return;
  }
  const auto recent =
      files.begin() + static_cast<std::ptrdiff_t>(table.in_order);
  files.insert(
      std::upper_bound(recent, files.end(), file,
                       [](const FileIdentity& a, const WrittenFile& b) {
                         return a < b.file;
                       }),
      entry);
  if (files.size() - table.in_order < RECENT_MOST) return;
  std::inplace_merge(
      files.begin(),
      files.begin() + static_cast<std::ptrdiff_t>(table.in_order), files.end(),
      [](const WrittenFile& a, const WrittenFile& b) {
        return a.file < b.file;
      });
  table.in_order = files.size();
}

}  // namespace tagwrt
