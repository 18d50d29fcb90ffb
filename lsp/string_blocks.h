// Where a block of 64 bytes of a JSON string's text needs a look, a bit a
// byte (bit i for byte i): its backslashes, and its control characters and
// bytes of 0x80 and above. In 64-bit words on any processor, and in SSE2
// vectors on x86-64, where every processor has them; both give the same
// masks. The test of a word of 8 bytes serves the decoder's own steps too.
#ifndef TAGWRT_LSP_STRING_BLOCKS_H_
#define TAGWRT_LSP_STRING_BLOCKS_H_

#include <cstddef>
#include <cstdint>

namespace tagwrt {

inline constexpr std::size_t STRING_BLOCK = 64;

struct StringMasks {
  std::uint64_t backslash = 0;
  std::uint64_t other = 0;
};

// Bit 7 of each byte of a word of the text that needs a look, in the
// byte's own place:
//   below 0x20:  (b & 0x7F) + 0x60 sets bit 7 from 0x20 on; b's own bit 7
//                from 0x80 on: neither is set only below 0x20
//   backslash:   the same test for 0 on b ^ 0x5C, with + 0x7F
// No sum carries into the next byte: each is at most 0xFE.
struct WordMarks {
  std::uint64_t backslash = 0;
  std::uint64_t other = 0;  // control characters, bytes of 0x80 and above
};
inline WordMarks word_marks(std::uint64_t x) {
  constexpr std::uint64_t HIGH = 0x8080808080808080u;
  constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Fu;
  constexpr std::uint64_t EACH = 0x0101010101010101u;
  const std::uint64_t control = ~(((x & LOW7) + 0x60 * EACH) | x) & HIGH;
  const std::uint64_t y = x ^ (0x5C * EACH);
  return {~(((y & LOW7) + LOW7) | y) & HIGH, control | (x & HIGH)};
}

StringMasks string_masks_in_words(const char* block);
#if defined(__SSE2__)
StringMasks string_masks_in_sse2(const char* block);
#endif

inline StringMasks string_masks(const char* block) {
#if defined(__SSE2__)
  return string_masks_in_sse2(block);
#else
  return string_masks_in_words(block);
#endif
}

}  // namespace tagwrt

#endif  // TAGWRT_LSP_STRING_BLOCKS_H_
