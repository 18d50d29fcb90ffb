// The masks of one block of 64 bytes, found each way. Inline, so that the
// walk over the blocks (line_runs.cc) finds each block's masks where it
// needs them, with no array between the two; find_block_masks serves the
// tests and the benchmark. A way's function is built for its processor
// only, and inlined where the caller is built for that processor too.
#ifndef TAGWRT_TRANSLATE_FAST_BLOCK_MASKS_WAYS_H_
#define TAGWRT_TRANSLATE_FAST_BLOCK_MASKS_WAYS_H_

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "translate/fast/block_masks.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tagwrt::block_ways {

#if defined(__x86_64__)

// The bits of match for the half of the block at 32 * half.
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint64_t half_bits(
    int half, __m256i match) {
  return static_cast<std::uint64_t>(
             static_cast<std::uint32_t>(_mm256_movemask_epi8(match)))
         << (32 * half);
}

[[gnu::target("avx2")]] inline BlockMasks masks_avx2(const char* bytes) {
  const __m256i newline = _mm256_set1_epi8('\n');
  const __m256i semicolon = _mm256_set1_epi8(';');
  const __m256i backslash = _mm256_set1_epi8('\\');
  const __m256i caret = _mm256_set1_epi8('^');
  const __m256i angle = _mm256_set1_epi8('>');
  const __m256i bit_1 = _mm256_set1_epi8(0x02);  // turns "<" into ">"
  BlockMasks masks{};
  __m256i all = _mm256_setzero_si256();
  for (int half = 0; half < 2; ++half) {
    const char* at = bytes + 32 * half;
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i before =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1));
    const __m256i semicolons = _mm256_cmpeq_epi8(v, semicolon);
    const __m256i escaped = _mm256_cmpeq_epi8(before, backslash);
    const __m256i markers =
        _mm256_or_si256(_mm256_cmpeq_epi8(v, caret),
                        _mm256_cmpeq_epi8(_mm256_or_si256(v, bit_1), angle));
    masks.newline |= half_bits(half, _mm256_cmpeq_epi8(v, newline));
    masks.code_end |= half_bits(half, _mm256_andnot_si256(escaped, semicolons));
    // A byte of 0x80 or above has its high bit set already.
    masks.event |= half_bits(
        half,
        _mm256_or_si256(
            _mm256_or_si256(markers, _mm256_and_si256(escaped, semicolons)),
            v));
    all = _mm256_or_si256(all, v);
  }
  // Invalid bytes are rare: their mask takes its own pass.
  if (!_mm256_testz_si256(all, _mm256_set1_epi8(static_cast<char>(0x80))))
      [[unlikely]] {
    for (int half = 0; half < 2; ++half) {
      masks.high |= half_bits(
          half, _mm256_loadu_si256(
                    reinterpret_cast<const __m256i*>(bytes + 32 * half)));
    }
  }
  return masks;
}

// One vector a block. Each byte is sorted into the bytes that matter by
// two table lookups, one for each half of the byte, whose class bits are
// then ANDed: five compares become two lookups, and each mask comes out of
// one test. The byte before the block comes in on its own: a load across a
// cache line would cost more.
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
alignas(64) inline constexpr std::array<char, 64> CLASS_BY_LOW =
    in_every_lane({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NEWLINE, SEMICOLON,
                   BACKSLASH | LESS, 0, CARET | GREATER, 0});
// By the high half.
alignas(64) inline constexpr std::array<char, 64> CLASS_BY_HIGH =
    in_every_lane({NEWLINE, 0, 0, SEMICOLON | LESS | GREATER, 0,
                   BACKSLASH | CARET, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});

[[gnu::target("avx512f,avx512bw")]] inline BlockMasks masks_avx512(
    const char* bytes) {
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

#endif

#if defined(__x86_64__)

inline BlockMasks masks_sse2(const char* bytes) {
  const __m128i newline = _mm_set1_epi8('\n');
  const __m128i semicolon = _mm_set1_epi8(';');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i caret = _mm_set1_epi8('^');
  const __m128i angle = _mm_set1_epi8('>');
  const __m128i bit_1 = _mm_set1_epi8(0x02);
  const auto bits = [](int part, __m128i match) {
    return static_cast<std::uint64_t>(
               static_cast<std::uint16_t>(_mm_movemask_epi8(match)))
           << (16 * part);
  };
  BlockMasks masks{};
  __m128i all = _mm_setzero_si128();
  for (int part = 0; part < 4; ++part) {
    const char* at = bytes + 16 * part;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i before =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 1));
    const __m128i semicolons = _mm_cmpeq_epi8(v, semicolon);
    const __m128i escaped = _mm_cmpeq_epi8(before, backslash);
    const __m128i markers =
        _mm_or_si128(_mm_cmpeq_epi8(v, caret),
                     _mm_cmpeq_epi8(_mm_or_si128(v, bit_1), angle));
    masks.newline |= bits(part, _mm_cmpeq_epi8(v, newline));
    masks.code_end |= bits(part, _mm_andnot_si128(escaped, semicolons));
    masks.event |=
        bits(part,
             _mm_or_si128(
                 _mm_or_si128(markers, _mm_and_si128(escaped, semicolons)), v));
    all = _mm_or_si128(all, v);
  }
  if (_mm_movemask_epi8(all) != 0) [[unlikely]] {
    for (int part = 0; part < 4; ++part) {
      masks.high |= bits(
          part,
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part)));
    }
  }
  return masks;
}

#endif

// The words way: eight bytes in a 64-bit word, read so that the lowest
// byte comes first, and a mask with the high bit set in every byte that
// matches.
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

}  // namespace tagwrt::block_ways

#endif  // TAGWRT_TRANSLATE_FAST_BLOCK_MASKS_WAYS_H_
