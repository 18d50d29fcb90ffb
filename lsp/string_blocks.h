// Where a block of 64 bytes of a JSON string's text needs a look, a bit a
// byte (bit i for byte i): its backslashes, and its control characters and
// bytes of 0x80 and above. In 64-bit words on any processor, and in SSE2
// vectors on x86-64, where every processor has them; both give the same
// masks.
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
