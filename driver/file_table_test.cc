#include "driver/file_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace tagwrt {
namespace {

constexpr std::uint64_t HIGH_BIT = std::uint64_t{1} << 63;

// The words of the entries the table gives for file, in order.
std::vector<std::uint32_t> words_of(FileTable& table,
                                    const FileIdentity& file) {
  std::vector<std::uint32_t> words;
  FileEntries entries = entries_of(table, file);
  while (const FileEntry* entry = next_entry(entries)) {
    words.push_back(entry->word);
  }
  std::sort(words.begin(), words.end());
  return words;
}

// The table against a map of the same entries, added in order, against it
// and at random, past many merges of the recent ones, over ids that differ
// in their high half, in the upper half of their low half and in their
// volume: each file has exactly the entries added for it, and no other.
TEST(FileTable, GivesEachFileExactlyItsEntries) {
  std::mt19937_64 random(7);
  for (int order = 0; order < 3; ++order) {
    FileTable table;
    std::map<FileIdentity, std::vector<std::uint32_t>> model;
    const auto identity = [](std::uint64_t n) {
      return FileIdentity{n % 5 == 0 ? HIGH_BIT : 0,
                          (n % 7 == 0 ? std::uint64_t{1} << 32 : 0) | n / 3,
                          n % 3};
    };
    for (std::uint32_t n = 0; n < 6000; ++n) {
      const std::uint64_t id = order == 0   ? n
                               : order == 1 ? 9000 - n
                                            : random() % 4000;
      const std::uint32_t word = n & VALUE_MASK;
      add_entry(table, identity(id), word);
      model[identity(id)].push_back(word);
    }
    for (std::uint64_t id = 0; id < 9100; ++id) {
      const FileIdentity file = identity(id);
      std::vector<std::uint32_t> want;
      for (const auto& [known, words] : model) {
        if (same_file(known, file)) {
          want.insert(want.end(), words.begin(), words.end());
        }
      }
      std::sort(want.begin(), want.end());
      ASSERT_EQ(want, words_of(table, file)) << order << " " << id;
    }
    for (const FileIdentity& stranger :
         {FileIdentity{1, 5, 0}, FileIdentity{0, 5, 9},
          FileIdentity{0, (std::uint64_t{1} << 33) | 5, 0}}) {
      EXPECT_TRUE(words_of(table, stranger).empty());
    }
  }
}

// A name is given back as it went in, up to its first NUL, by the entry
// that stands for it; the entries of the same file keep theirs apart.
TEST(FileTable, KeepsEachNameByItsEntry) {
  FileTable table;
  const FileIdentity file{0, 12, 2049};
  add_name(table, file, "a.src");
  add_name(table, file, std::string_view("sub/b.src\0x", 11));
  add_name(table, FileIdentity{0, 13, 2049}, "");
  std::vector<std::string_view> names;
  FileEntries entries = entries_of(table, file);
  while (const FileEntry* entry = next_entry(entries)) {
    EXPECT_EQ(EntryKind::NAME, kind_of(*entry));
    names.push_back(name_of(table, *entry));
  }
  EXPECT_EQ((std::vector<std::string_view>{"a.src", "sub/b.src"}), names);
}

}  // namespace
}  // namespace tagwrt
