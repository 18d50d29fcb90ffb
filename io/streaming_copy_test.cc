/*
 * Compares each copy with its source, then looks at the byte right after it, which must still hold
 * its '#' filler.
 */
#include "io/streaming_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tagwrt {
namespace {

TEST(StreamingCopy, CopiesEveryByteAndNothingMore) {
  // Sizes around whole lines of 64 bytes, from places of every alignment.
  for (const std::size_t size : {0, 1, 15, 63, 64, 65, 127, 128, 1000, 4096}) {
    for (const std::size_t offset : {0, 1, 7, 16, 33}) {
      std::string from(offset + size, '\0');
      for (std::size_t i = 0; i < from.size(); ++i) {
        // As 7 is odd, values repeat only after 256 bytes, so a copy shifted by a few bytes shows.
        from[i] = static_cast<char>(i * 7 + size);
      }
      alignas(STREAMING_ALIGNMENT) char to[4096 + STREAMING_ALIGNMENT];
      std::memset(to, '#', sizeof to);
      streaming_copy(to, from.data() + offset, size);
      EXPECT_EQ(std::string(to, size), from.substr(offset))
          << size << "/" << offset;
      EXPECT_EQ(to[size], '#') << size << "/" << offset;
    }
  }
}

}  // namespace
}  // namespace tagwrt
