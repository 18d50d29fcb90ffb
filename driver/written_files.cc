/*
 * Keeps the written files in one vector as two sorted stretches that meet at in_order. A lookup
 * bisects both; an addition goes to the end or into the short second stretch, which is later
 * merged into the first. Additions are not checked for duplicates, so find_written has to come
 * first.
 */
#include "driver/written_files.h"

#include <algorithm>

namespace tagwrt {
namespace {

// The most files that wait outside the order before they are merged in:
// an insert moves at most this many, a merge comes once in as many.
constexpr std::size_t RECENT_MOST = 256;

bool before(const WrittenFile& entry, std::uint64_t id_low_half) {
  return id_low(entry.file) < id_low_half;
}

// The first file of [first, last), which is in order, that may be file.
const WrittenFile* first_same_file(const WrittenFiles& table,
                                   const WrittenFile* first,
                                   const WrittenFile* last,
                                   const FileIdentity& file) {
  // Entries with the same low half stand side by side but may differ in high half or volume, so
  // each is compared in full until one matches.
  for (const WrittenFile* it =
           std::lower_bound(first, last, file.file_low, before);
       it != last && id_low(it->file) == file.file_low; ++it) {
    if (same_file(identity_of(table.rests, it->file), file)) return it;
  }
  return nullptr;
}

}  // namespace

const Written* find_written(const WrittenFiles& table,
                            const FileIdentity& file) {
  const WrittenFile* begin = table.files.data();
  const WrittenFile* middle = begin + table.in_order;
  const WrittenFile* end = begin + table.files.size();
  const WrittenFile* old = first_same_file(table, begin, middle, file);
  const WrittenFile* recent = first_same_file(table, middle, end, file);
  if (old == nullptr) return recent == nullptr ? nullptr : &recent->written;
  // Both matches share the low half, so the places of their rests decide which comes first.
  if (recent != nullptr && recent->file < old->file) return &recent->written;
  return &old->written;
}

// The pointer leads into the vector: the next add_written may move the entry.
Written* find_written(WrittenFiles& table, const FileIdentity& file) {
  return const_cast<Written*>(
      find_written(static_cast<const WrittenFiles&>(table), file));
}

void expect_written(WrittenFiles& table, std::size_t count) {
  table.files.reserve(count);
}

void add_written(WrittenFiles& table, const FileIdentity& file,
                 const Written& written) {
  std::vector<WrittenFile>& files = table.files;
  const WrittenFile entry{store_identity(table.rests, file), written};
  // Appending extends the first stretch only while no file waits behind it; otherwise even the
  // largest identity joins the recent ones.
  if (files.size() == table.in_order &&
      (files.empty() || files.back().file < entry.file)) {
    files.push_back(entry);
    ++table.in_order;
    return;
  }
  const auto recent =
      files.begin() + static_cast<std::ptrdiff_t>(table.in_order);
  files.insert(std::upper_bound(recent, files.end(), entry,
                                [](const WrittenFile& a, const WrittenFile& b) {
                                  return a.file < b.file;
                                }),
               entry);
  // With in_order at 1000, the 256th recent file makes the size 1256, and the merge then moves
  // in_order to 1256.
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
