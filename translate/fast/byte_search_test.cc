/*
 * Plants one matching byte among near misses and checks that the search for its kind returns its
 * index while the other returns the size.
 */
#include "translate/fast/byte_search.h"

#include <gtest/gtest.h>

#include <string>

namespace tagwrt {
namespace {

// Every position in and around a word, and bytes that differ from a match
// by one bit or by a borrow.
TEST(ByteSearch, FindsTheFirstMatchAtEveryPosition) {
  const std::string near_misses =
      "\x0b\x09\x3a\x3b\x3c\x3d\x3e\x3f\x5d\x5e\x5f\x7f\x01";
  // Size 20 gives two full words and a tail of four; at == size plants nothing.
  for (std::size_t size = 0; size <= 20; ++size) {
    for (std::size_t at = 0; at <= size; ++at) {
      for (char match : std::string("\n;\x80\xff^<>")) {
        std::string text(size, 'a');
        for (std::size_t i = 0; i < size; ++i) {
          text[i] = near_misses[i % near_misses.size()];
          // These near misses are matches themselves, so they become 'b' to leave the planted byte
          // alone.
          if (text[i] == ';' || text[i] == '<' || text[i] == '>' ||
              text[i] == '^') {
            text[i] = 'b';
          }
        }
        if (at < size) text[at] = match;
        const bool stop = match == '\n' || match == ';' ||
                          static_cast<unsigned char>(match) >= 0x80;
        const std::size_t want_stop = stop ? at : size;
        const std::size_t want_marker = stop ? size : at;
        EXPECT_EQ(want_stop, find_line_stop(text)) << size << " " << at;
        EXPECT_EQ(want_marker, find_marker_char(text)) << size << " " << at;
      }
    }
  }
}

TEST(ByteSearch, EarlierZeroBorrowDoesNotHideOrInventMatches) {
  EXPECT_EQ(1u, find_line_stop(std::string("a\n\x0b;", 4)));
  EXPECT_EQ(3u, find_line_stop(std::string("\x01\x01\x01;", 4)));
  // The explicit 8 keeps both NULs, filling one word without a marker, so the search must go on to
  // the "^" at 8.
  EXPECT_EQ(8u, find_marker_char(
                    std::string("\x3d\x3f\x5d\x5f\x1e\x3a\x00\x00", 8) + "^"));
}

}  // namespace
}  // namespace tagwrt
