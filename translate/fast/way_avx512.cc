// The AVX-512 way: the whole block in one vector. Each byte is sorted into
// the bytes that matter by two table lookups, one for each half of the
// byte, whose class bits are then ANDed: five compares become two lookups,
// and each mask comes out of one test. The byte before the block comes in
// on its own: a load across a cache line would cost more.
#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "translate/fast/block_way.h"
#include "translate/fast/line_walk.h"
#include "translate/fast/target_region.h"

namespace tagwrt {
namespace {

enum ByteClass : char {
  NEWLINE = 1,    // 0x0A
  SEMICOLON = 2,  // 0x3B
  BACKSLASH = 4,  // 0x5C
  LESS = 8,       // 0x3C
  CARET = 16,     // 0x5E
  GREATER = 32,   // 0x3E
  MARKER = LESS | CARET | GREATER,
};

// A table of 16 entries for each of the four 128-bit lanes that a lookup
// works in.
constexpr std::array<char, 64> in_every_lane(std::array<char, 16> table) {
  std::array<char, 64> lanes{};
  for (std::size_t i = 0; i < lanes.size(); ++i) lanes[i] = table[i % 16];
  return lanes;
}

// By the low half of a byte. A byte of 0x80 and above looks up 0.
alignas(64) constexpr std::array<char, 64> CLASS_BY_LOW =
    in_every_lane({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NEWLINE, SEMICOLON,
                   BACKSLASH | LESS, 0, CARET | GREATER, 0});
// By the high half.
alignas(64) constexpr std::array<char, 64> CLASS_BY_HIGH =
    in_every_lane({NEWLINE, 0, 0, SEMICOLON | LESS | GREATER, 0,
                   BACKSLASH | CARET, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});

}  // namespace
}  // namespace tagwrt

TAGWRT_TARGET_REGION("avx512f,avx512bw,avx2,bmi,bmi2,popcnt")

#include "translate/fast/way_code.h"

namespace tagwrt {
namespace {

BlockMasks masks_avx512(const char* bytes) {
  const __m512i by_low = _mm512_loadu_si512(CLASS_BY_LOW.data());
  const __m512i by_high = _mm512_loadu_si512(CLASS_BY_HIGH.data());
  const __m512i v = _mm512_loadu_si512(bytes);
  const __m512i high_halves =
      _mm512_and_si512(_mm512_srli_epi16(v, 4), _mm512_set1_epi8(0x0f));
  const __m512i classes =
      _mm512_and_si512(_mm512_shuffle_epi8(by_low, v),
                       _mm512_shuffle_epi8(by_high, high_halves));
  const std::uint64_t semicolons =
      _mm512_test_epi8_mask(classes, _mm512_set1_epi8(SEMICOLON));
  const std::uint64_t backslashes =
      _mm512_test_epi8_mask(classes, _mm512_set1_epi8(BACKSLASH));
  const std::uint64_t escaped =
      (backslashes << 1) | static_cast<std::uint64_t>(bytes[-1] == '\\');
  BlockMasks masks{};
  masks.newline = _mm512_test_epi8_mask(classes, _mm512_set1_epi8(NEWLINE));
  masks.code_end = semicolons & ~escaped;
  masks.high = _mm512_movepi8_mask(v);
  masks.event = _mm512_test_epi8_mask(classes, _mm512_set1_epi8(MARKER)) |
                (semicolons & escaped) | masks.high;
  return masks;
}

}  // namespace

const BlockWayCode AVX512_CODE = way_code::code_of<masks_avx512>();

}  // namespace tagwrt

TAGWRT_END_TARGET_REGION
