#include "translate/fast/block_masks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

#include "tests/support/block_ways.h"
#include "translate/fast/block_way.h"

namespace tagwrt {
namespace {

// The masks byte by byte, from their definition.
BlockMasks plain_masks(const char* bytes) {
  BlockMasks masks{};
  for (int i = 0; i < 64; ++i) {
    const char ch = bytes[i];
    const bool escaped = bytes[i - 1] == '\\';
    const bool high = static_cast<unsigned char>(ch) >= 0x80;
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (ch == '\n') masks.newline |= bit;
    if (ch == ';' && !escaped) masks.code_end |= bit;
    if (ch == '^' || ch == '<' || ch == '>' || (ch == ';' && escaped) || high) {
      masks.event |= bit;
    }
    if (high) masks.high |= bit;
  }
  return masks;
}

void expect_same(const BlockMasks& want, const BlockMasks& got,
                 const std::string& where) {
  EXPECT_EQ(want.newline, got.newline) << where;
  EXPECT_EQ(want.code_end, got.code_end) << where;
  EXPECT_EQ(want.event, got.event) << where;
  EXPECT_EQ(want.high, got.high) << where;
}

class BlockMasksOfWay : public EveryBlockWay {};

// The masks as the way's row finds them: the code its walk is built from.
BlockMasks masks_found(BlockWay way, const char* block) {
  BlockMasks found;
  block_way_row(way).code->find_masks(block, 1, &found);
  return found;
}

// Blocks of the bytes that matter and their near misses (one bit off, or a
// borrow away), the byte before each block included.
TEST_P(BlockMasksOfWay, MarksExactlyTheMatchingBytes) {
  const std::string alphabet =
      "\n;\\^<>\x80\xff\x7f\x01\x00\x0b\x09\x3a\x3c\x3d\x3e\x3f\x5d\x5e\x5f\x7c"
      "a0";
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int round = 0; round < 2000; ++round) {
    char bytes[65];
    for (char& ch : bytes) ch = alphabet[pick(random)];
    const char* block = bytes + 1;
    expect_same(plain_masks(block), masks_found(GetParam(), block),
                "round " + std::to_string(round));
  }
}

// Every byte value in every place of a block and in the byte before it,
// among plain text and among bytes that matter: a way that takes a byte
// for another (0x8A for a newline, say) fails here.
TEST_P(BlockMasksOfWay, TellsEveryByteValueInEveryPlace) {
  for (const char filler : {'a', '\\', ';', '\n'}) {
    for (int value = 0; value < 256; ++value) {
      for (int place = 0; place < 65; ++place) {
        char bytes[65];
        std::fill(std::begin(bytes), std::end(bytes), filler);
        bytes[place] = static_cast<char>(value);
        const char* block = bytes + 1;
        expect_same(plain_masks(block), masks_found(GetParam(), block),
                    "byte " + std::to_string(value) + " at " +
                        std::to_string(place - 1) + " among " +
                        std::to_string(filler));
        if (HasFailure()) return;
      }
    }
  }
}

TAGWRT_FOR_EVERY_BLOCK_WAY(BlockMasksOfWay);

}  // namespace
}  // namespace tagwrt
