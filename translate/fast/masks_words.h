// The masks of a block found in 64-bit words, eight bytes at a time, with
// nothing but integer operations: the way every processor can run.
#ifndef TAGWRT_TRANSLATE_FAST_MASKS_WORDS_H_
#define TAGWRT_TRANSLATE_FAST_MASKS_WORDS_H_

#include <bit>
#include <cstdint>
#include <cstring>

#include "translate/fast/block_masks.h"

namespace tagwrt::masks_words {

// A word holds eight bytes, read so that the lowest byte comes first; a
// word's mask has the high bit set in every byte that matches.
inline constexpr std::uint64_t ONES = 0x0101010101010101;
inline constexpr std::uint64_t HIGHS = 0x8080808080808080;

constexpr std::uint64_t every_byte(unsigned char ch) { return ONES * ch; }

// The high bit of every zero byte of x, and of no other: no carry crosses
// a byte, so a byte of 0x80 or above is never taken for a zero.
inline std::uint64_t exact_zero_bytes(std::uint64_t x) {
  constexpr std::uint64_t LOWS = ~HIGHS;
  return ~(((x & LOWS) + LOWS) | x | LOWS);
}

inline std::uint64_t load_lowest_first(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    word = __builtin_bswap64(word);
  }
  return word;
}

// A word's mask (high bit of each matching byte) as eight bits.
inline std::uint64_t gather(std::uint64_t mask) {
  return ((mask >> 7) * 0x0102040810204080) >> 56;
}

// The masks of the block at bytes; the byte before it is read too.
inline BlockMasks masks_by_words(const char* bytes) {
  BlockMasks masks{};
  std::uint64_t all_highs = 0;
  for (int part = 0; part < 8; ++part) {
    const std::uint64_t x = load_lowest_first(bytes + 8 * part);
    // Byte i of before is the byte before byte i of x.
    const std::uint64_t before = load_lowest_first(bytes + 8 * part - 1);
    const auto match = [](std::uint64_t word, unsigned char ch) {
      return exact_zero_bytes(word ^ every_byte(ch));
    };
    const std::uint64_t semicolons = match(x, ';');
    const std::uint64_t escaped = match(before, '\\');
    const std::uint64_t markers =
        match(x, '^') | match(x | every_byte(0x02), '>');
    const int shift = 8 * part;
    masks.newline |= gather(match(x, '\n')) << shift;
    masks.code_end |= gather(semicolons & ~escaped) << shift;
    masks.event |= gather(markers | (semicolons & escaped) | (x & HIGHS))
                   << shift;
    all_highs |= x & HIGHS;
  }
  if (all_highs != 0) [[unlikely]] {
    for (int part = 0; part < 8; ++part) {
      masks.high |= gather(load_lowest_first(bytes + 8 * part) & HIGHS)
                    << (8 * part);
    }
  }
  return masks;
}

}  // namespace tagwrt::masks_words

#endif  // TAGWRT_TRANSLATE_FAST_MASKS_WORDS_H_
