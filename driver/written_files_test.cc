#include "driver/written_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

namespace tagwrt {
namespace {

// The table against a map of the same files, added in order, against it
// and at random, past many merges of the recent ones: each file is found
// with what went into it, and no other is.
TEST(WrittenFiles, FindsWhatWasAddedInAnyOrder) {
  std::mt19937_64 random(7);
  for (int order = 0; order < 3; ++order) {
    WrittenFiles table;
    std::map<FileIdentity, std::uint32_t> model;
    for (std::uint32_t n = 0; n < 3000; ++n) {
      const std::uint64_t id = order == 0   ? n
                               : order == 1 ? 10000 - n
                                            : random() % 5000;
      const FileIdentity file{id % 2, id, id % 3};
      if (find_written(table, file) != nullptr) {
        EXPECT_TRUE(model.count(file)) << id;
        continue;
      }
      EXPECT_FALSE(model.count(file)) << id;
      add_written(table, file, Written{n, false, false});
      model[file] = n;
    }
    for (std::uint64_t id = 0; id < 11000; ++id) {
      const FileIdentity file{id % 2, id, id % 3};
      const Written* found = find_written(table, file);
      const auto known = model.find(file);
      ASSERT_EQ(known != model.end(), found != nullptr) << id;
      if (found != nullptr) {
        EXPECT_EQ(known->second, found->source) << id;
      }
      EXPECT_EQ(nullptr, find_written(table, FileIdentity{id % 2, id, 3}));
      EXPECT_EQ(nullptr,
                find_written(table, FileIdentity{1 - id % 2, id, id % 3}));
    }
  }
}

// A file's entry is 4 bytes: the largest reference and the marks beside
// it come back as they went in, and stay when the table grows.
TEST(WrittenFiles, KeepsTheWholeReferenceBesideTheMarks) {
  constexpr std::uint32_t LARGEST = (1u << SOURCE_REFERENCE_BITS) - 1;
  WrittenFiles table;
  for (std::uint64_t id = 0; id < 600; ++id) {
    add_written(table, FileIdentity{0, 600 - id, 1},
                Written{LARGEST - static_cast<std::uint32_t>(id % 2),
                        static_cast<std::uint32_t>(id % 2), id % 3 == 0});
  }
  for (std::uint64_t id = 0; id < 600; ++id) {
    const Written* found = find_written(table, FileIdentity{0, 600 - id, 1});
    ASSERT_NE(nullptr, found) << id;
    EXPECT_EQ(LARGEST - id % 2, found->source) << id;
    EXPECT_EQ(id % 2, found->other_sources) << id;
    EXPECT_EQ(id % 3 == 0, found->by_name) << id;
  }
}

}  // namespace
}  // namespace tagwrt
