#include "driver/file_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tagwrt {
namespace {

constexpr std::uint64_t HIGH_BIT = std::uint64_t{1} << 63;

// A list keeps each identity in a short form of its own: whatever the
// halves of the file id and the volume, exactly the files added are held,
// each given back whole, and none that shares a part with them.
TEST(FileList, HoldsExactlyTheFilesAdded) {
  const std::vector<FileIdentity> added = {
      {0, 12, 2049},         {0, 12, 2050},
      {7, 12, 2049},         {0, HIGH_BIT | 12, 2049},
      {0, 1ull << 32, 2049}, {HIGH_BIT, ~0ull, ~0ull},
      {0, 12, 2049},         {0, 13, 0},
  };
  FileList list;
  for (const FileIdentity& file : added) add_file(list, file);
  settle(list);
  EXPECT_EQ(added.size() - 1, list.files.size());
  for (const FileIdentity& file : added) {
    EXPECT_TRUE(holds(list, file)) << file.file_high << " " << file.file_low;
    const Places places = places_of_id(list, file);
    bool given_back = false;
    for (std::size_t place = places.first; place < places.end; ++place) {
      given_back |= file_at(list, place) == file;
    }
    EXPECT_TRUE(given_back) << file.file_high << " " << file.file_low;
  }
  const std::vector<FileIdentity> others = {
      {0, 12, 2051}, {7, 12, 2050}, {1, 12, 2049},        {0, 11, 2049},
      {0, 1, 2049},  {0, 0, 2049},  {HIGH_BIT, ~0ull, 1}, {0, 14, 0},
  };
  for (const FileIdentity& file : others) {
    EXPECT_FALSE(holds(list, file)) << file.file_high << " " << file.file_low;
  }
}

}  // namespace
}  // namespace tagwrt
