// The SSE2 way: 16-byte vectors, which every x86-64 processor has, with
// POPCNT for the walk's counts of newlines.
#include <immintrin.h>

#include <cstdint>

#include "translate/fast/block_way.h"
#include "translate/fast/line_walk.h"
#include "translate/fast/target_region.h"

TAGWRT_TARGET_REGION("sse2,popcnt")

#include "translate/fast/masks_vectors.h"
#include "translate/fast/vectors_sse2.h"
#include "translate/fast/way_code.h"

namespace tagwrt {
namespace {

BlockMasks masks_sse2(const char* bytes) {
  return masks_vectors::masks_of_block<Sse2>(bytes);
}

}  // namespace

const BlockWayCode SSE2_CODE = way_code::code_of<masks_sse2>();

}  // namespace tagwrt

TAGWRT_END_TARGET_REGION
