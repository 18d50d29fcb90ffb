#include "lsp/string_blocks.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tagwrt {
namespace {

// The 8 bytes at at, the first in memory the lowest.
std::uint64_t load_word(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, 8);
  if constexpr (std::endian::native == std::endian::big) {
    word = __builtin_bswap64(word);
  }
  return word;
}

// Bit 7 of each byte of a word gathered into its low 8 bits, the first
// byte's lowest: byte k's bit, at 8k + 7, goes to 56 + k by 2^(49 - 7k);
// no two products land on one bit, so nothing carries.
std::uint64_t gather(std::uint64_t bit7s) {
  return ((bit7s >> 7) * 0x0102040810204080u) >> 56;
}

}  // namespace

StringMasks string_masks_in_words(const char* block) {
  StringMasks masks;
  for (std::size_t word = 0; word < STRING_BLOCK / 8; ++word) {
    const WordMarks marks = word_marks(load_word(block + 8 * word));
    masks.backslash |= gather(marks.backslash) << (8 * word);
    masks.other |= gather(marks.other) << (8 * word);
  }
  return masks;
}

#if defined(__SSE2__)
// A byte below 0x20 as a signed one is a control character or, below 0,
// one of 0x80 and above: one comparison finds both.
StringMasks string_masks_in_sse2(const char* block) {
  StringMasks masks;
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i space = _mm_set1_epi8(0x20);
  for (std::size_t part = 0; part < STRING_BLOCK / 16; ++part) {
    const __m128i v =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
    const auto bits = [part](__m128i matches) {
      return static_cast<std::uint64_t>(
                 static_cast<std::uint16_t>(_mm_movemask_epi8(matches)))
             << (16 * part);
    };
    masks.backslash |= bits(_mm_cmpeq_epi8(v, backslash));
    masks.other |= bits(_mm_cmplt_epi8(v, space));
  }
  return masks;
}
#endif

}  // namespace tagwrt
