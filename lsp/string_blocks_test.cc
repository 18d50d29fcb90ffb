/*
 * Compares the block scanners with a plain loop over the bytes. Random blocks go through the
 * scanner in words and, where the build has SSE2, through the vector one too. Both masks must
 * match bit for bit.
 */
#include "lsp/string_blocks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tagwrt {
namespace {

StringMasks plain_masks(const char* block) {
  StringMasks masks;
  for (std::size_t i = 0; i < STRING_BLOCK; ++i) {
    // Unsigned, so that 0x80 and above compare as such even where char is signed.
    const auto byte = static_cast<unsigned char>(block[i]);
    if (byte == '\\') masks.backslash |= std::uint64_t{1} << i;
    if (byte < 0x20 || byte >= 0x80) masks.other |= std::uint64_t{1} << i;
  }
  return masks;
}

// Blocks of the bytes that need a look and their neighbours, in every
// place; each way the build has, against the bytes' definition.
TEST(StringBlocks, EachWayMarksExactlyTheBytesToLookAt) {
  // The length is passed because the text holds a zero byte, where a C string would end. 0x9c is a
  // backslash with bit 7 set.
  const std::string alphabet("\\\x1f\x20\x00\x7f\x80\xff\x5b\x5d\x5c\x9c\x01a",
                             13);
  // The fixed seed repeats the same blocks on each run.
  std::mt19937 random(5);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int round = 0; round < 3000; ++round) {
    char block[STRING_BLOCK];
    for (char& ch : block) ch = alphabet[pick(random)];
    const StringMasks want = plain_masks(block);
    const StringMasks words = string_masks_in_words(block);
    EXPECT_EQ(want.backslash, words.backslash) << "words, round " << round;
    EXPECT_EQ(want.other, words.other) << "words, round " << round;
#if defined(__SSE2__)
    const StringMasks sse2 = string_masks_in_sse2(block);
    EXPECT_EQ(want.backslash, sse2.backslash) << "sse2, round " << round;
    EXPECT_EQ(want.other, sse2.other) << "sse2, round " << round;
#endif
  }
}

}  // namespace
}  // namespace tagwrt
