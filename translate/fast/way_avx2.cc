// The AVX2 way: 32-byte vectors, with BMI1, BMI2 and POPCNT for the walk.
#include <immintrin.h>

#include <cstdint>

#include "translate/fast/block_way.h"
#include "translate/fast/line_walk.h"
#include "translate/fast/target_region.h"

TAGWRT_TARGET_REGION("avx2,bmi,bmi2,popcnt")

#include "translate/fast/masks_vectors.h"
#include "translate/fast/vectors_avx2.h"
#include "translate/fast/way_code.h"

namespace tagwrt {
namespace {

BlockMasks masks_avx2(const char* bytes) {
  return masks_vectors::masks_of_block<Avx2>(bytes);
}

}  // namespace

const BlockWayCode AVX2_CODE = way_code::code_of<masks_avx2>();

}  // namespace tagwrt

TAGWRT_END_TARGET_REGION
