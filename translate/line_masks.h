// The bytes that matter to a plain line, found for 64 bytes at once: one
// bit a byte, bit i for byte i, exact (no byte is marked that does not
// match), so that the masks can be shifted along from line to line. With SSE2 (every x86-64) this takes a few
// vector compares; elsewhere the same masks come from 64-bit words.
#ifndef TAGWRT_TRANSLATE_LINE_MASKS_H_
#define TAGWRT_TRANSLATE_LINE_MASKS_H_

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "translate/byte_search.h"

namespace tagwrt {

inline constexpr std::size_t LINE_MASK_BYTES = 64;

struct LineMasks {
  std::uint64_t stop = 0;     // newline, ";" and bytes of 0x80 and above
  std::uint64_t newline = 0;
  std::uint64_t marker = 0;   // "^", "<" and ">"
};

// Drops the first count bytes (count below 64); the bytes that come in at
// the top match nothing.
inline void drop_bytes(LineMasks& masks, int count) {
  masks.stop >>= count;
  masks.newline >>= count;
  masks.marker >>= count;
}

#if defined(__SSE2__)

inline LineMasks line_masks(const char* bytes) {
  const __m128i newline = _mm_set1_epi8('\n');
  const __m128i semicolon = _mm_set1_epi8(';');
  const __m128i caret = _mm_set1_epi8('^');
  const __m128i angle = _mm_set1_epi8('>');
  const __m128i bit_1 = _mm_set1_epi8(0x02);  // turns "<" into ">"
  LineMasks masks;
  for (int part = 0; part < 4; ++part) {
    const __m128i v = _mm_loadu_si128(
        reinterpret_cast<const __m128i*>(bytes + 16 * part));
    const auto bits = [&](__m128i m) {
      return static_cast<std::uint64_t>(
                 static_cast<std::uint16_t>(_mm_movemask_epi8(m)))
             << (16 * part);
    };
    const __m128i newlines = _mm_cmpeq_epi8(v, newline);
    // A byte of 0x80 or above has its high bit set already.
    masks.stop |= bits(_mm_or_si128(
        _mm_or_si128(newlines, _mm_cmpeq_epi8(v, semicolon)), v));
    masks.newline |= bits(newlines);
    masks.marker |= bits(_mm_or_si128(_mm_cmpeq_epi8(v, caret),
                                      _mm_cmpeq_epi8(_mm_or_si128(v, bit_1), angle)));
  }
  return masks;
}

#else

// A word's mask (high bit of each matching byte) as eight bits.
inline std::uint64_t gather(std::uint64_t mask) {
  return ((mask >> 7) * 0x0102040810204080) >> 56;
}

inline LineMasks line_masks(const char* bytes) {
  using namespace byte_search;
  LineMasks masks;
  for (int part = 0; part < 8; ++part) {
    std::uint64_t x = load(bytes + 8 * part);
    if constexpr (!WORDS_WORK) x = __builtin_bswap64(x);
    const int shift = 8 * part;
    const auto match = [x](unsigned char ch) {
      return exact_zero_bytes(x ^ every_byte(ch));
    };
    masks.stop |= gather(match('\n') | match(';') | (x & HIGHS)) << shift;
    masks.newline |= gather(match('\n')) << shift;
    masks.marker |=
        gather(match('^') | exact_zero_bytes((x | every_byte(0x02)) ^
                                             every_byte('>')))
        << shift;
  }
  return masks;
}

#endif

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_LINE_MASKS_H_
