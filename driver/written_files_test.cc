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
      const FileIdentity file{0, id, id % 3};
      if (find_written(table, file) != nullptr) {
        EXPECT_TRUE(model.count(file)) << id;
        continue;
      }
      EXPECT_FALSE(model.count(file)) << id;
      add_written(table, file, Written{n, false, false});
      model[file] = n;
    }
    for (std::uint64_t id = 0; id < 11000; ++id) {
      const FileIdentity file{0, id, id % 3};
      const Written* found = find_written(table, file);
      const auto known = model.find(file);
      ASSERT_EQ(known != model.end(), found != nullptr) << id;
      if (found != nullptr) {
        EXPECT_EQ(known->second, found->source) << id;
      }
      EXPECT_EQ(nullptr, find_written(table, FileIdentity{0, id, 3}));
    }
  }
}

}  // namespace
}  // namespace tagwrt
