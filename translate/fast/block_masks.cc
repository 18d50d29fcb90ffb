/*
 * Fills one BlockMasks for each 64-byte block in a row, with the loop that block_way() selects.
 */
#include "translate/fast/block_masks.h"

#include "translate/fast/block_masks_ways.h"
#include "translate/fast/block_way.h"

namespace tagwrt {
namespace {

using namespace block_ways;

#if defined(__x86_64__)
// The target matches that of masks_avx2, so flatten can inline it into the loop.
[[gnu::target("avx2,bmi"), gnu::flatten]] void find_with_avx2(
    const char* bytes, std::size_t count, BlockMasks* masks) {
  for (std::size_t i = 0; i < count; ++i) {
    masks[i] = masks_avx2(bytes + BLOCK_BYTES * i);
  }
}

[[gnu::target("avx512f,avx512bw,bmi"), gnu::flatten]] void find_with_avx512(
    const char* bytes, std::size_t count, BlockMasks* masks) {
  for (std::size_t i = 0; i < count; ++i) {
    masks[i] = masks_avx512(bytes + BLOCK_BYTES * i);
  }
}
#endif

}  // namespace

// The byte before bytes must be readable, as a block's first ";" may be escaped by it. A backslash
// at byte 63 puts a ";" at byte 64 into masks[1].event, not code_end.
void find_block_masks(const char* bytes, std::size_t count, BlockMasks* masks) {
  switch (block_way()) {
#if defined(__x86_64__)
  case BlockWay::AVX512:
    find_with_avx512(bytes, count, masks);
    return;
  case BlockWay::AVX2:
    find_with_avx2(bytes, count, masks);
    return;
  case BlockWay::SSE2:
    for (std::size_t i = 0; i < count; ++i) {
      masks[i] = masks_sse2(bytes + BLOCK_BYTES * i);
    }
    return;
#endif
  // Outside x86-64 every way ends up here.
  default:
    break;
  }
  for (std::size_t i = 0; i < count; ++i) {
    masks[i] = masks_by_words(bytes + BLOCK_BYTES * i);
  }
}

}  // namespace tagwrt
