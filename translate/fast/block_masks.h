// The bytes that matter to the scanner, found for 64 bytes at a time: one
// bit a byte, bit i for byte i of the block, exact (no byte is marked that
// does not match).
#ifndef TAGWRT_TRANSLATE_FAST_BLOCK_MASKS_H_
#define TAGWRT_TRANSLATE_FAST_BLOCK_MASKS_H_

#include <cstddef>
#include <cstdint>

namespace tagwrt {

inline constexpr std::size_t BLOCK_BYTES = 64;

// No initial values: arrays of them are filled before use.
struct BlockMasks {
  std::uint64_t newline;
  std::uint64_t code_end;  // ";" without a backslash right before it
  // A marker character ("^", "<", ">"), a ";" with a backslash right
  // before it, or a byte of 0x80 and above.
  std::uint64_t event;
  std::uint64_t high;  // bytes of 0x80 and above
  // Where a code part that runs into the block ends: the offset of the
  // first newline or code end, when it comes before any invalid byte;
  // otherwise NO_CODE_END.
  std::uint64_t first_end;
};

inline constexpr std::uint64_t NO_CODE_END = std::uint64_t{1} << 16;

// The masks of count blocks of 64 bytes each, from bytes on, with the
// widest vectors the processor has, or the way the build forces
// (TAGWRT_BLOCK_WALK=avx2, sse2 or words, for the tests). The byte before
// bytes is read too.
void find_block_masks(const char* bytes, std::size_t count, BlockMasks* masks);

// The ways find_block_masks may take, each for one block; those the
// machine cannot run are left out. For the tests.
BlockMasks block_masks_by_words(const char* bytes);
#if defined(__SSE2__)
BlockMasks block_masks_sse2(const char* bytes);
#endif
#if defined(__x86_64__)
// AVX2 with BMI1, BMI2 and POPCNT, which every processor with AVX2 has and
// the code built for AVX2 may use.
bool can_use_avx2();
BlockMasks block_masks_avx2(const char* bytes);
// AVX-512 with its byte instructions (AVX512BW), on top of the above.
bool can_use_avx512();
BlockMasks block_masks_avx512(const char* bytes);
#endif

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_FAST_BLOCK_MASKS_H_
