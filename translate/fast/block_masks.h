// The bytes that matter to the scanner, found for a block of 64 bytes at a
// time: one bit a byte, bit i for byte i of the block, exact (no byte is
// marked that does not match). Each block way finds them its own way
// (block_way.h); all give the same masks.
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
};

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_FAST_BLOCK_MASKS_H_
