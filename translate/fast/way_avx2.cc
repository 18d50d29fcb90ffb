// The AVX2 way: 32-byte vectors, with BMI1, BMI2 and POPCNT for the walk.
#include <immintrin.h>

#include <cstdint>

#include "translate/fast/block_way.h"
#include "translate/fast/line_walk.h"
#include "translate/fast/target_region.h"

// Gives masks_of_block its steps on 32-byte vectors, so that a block takes two parts, and builds
// the line walk and the mask finder on those masks as AVX2_CODE.
TAGWRT_TARGET_REGION("avx2,bmi,bmi2,popcnt")

#include "translate/fast/masks_vectors.h"
#include "translate/fast/way_code.h"

namespace tagwrt {
namespace {

struct Avx2 {
  using V = __m256i;
  static constexpr int WIDTH = 32;
  static V load(const char* at) {
    return _mm256_loadu_si256(reinterpret_cast<const V*>(at));
  }
  static V splat(char ch) { return _mm256_set1_epi8(ch); }
  static V equal(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
  static V either(V a, V b) { return _mm256_or_si256(a, b); }
  static V both(V a, V b) { return _mm256_and_si256(a, b); }
  // The intrinsic inverts its first operand, so b goes first.
  static V but_not(V a, V b) { return _mm256_andnot_si256(b, a); }
  // Without the unsigned 32-bit step, a match in byte 31 would make the int negative, and widening
  // it would set bits 32 to 63 too.
  static std::uint64_t part_bits(int part, V v) {
    return static_cast<std::uint64_t>(
               static_cast<std::uint32_t>(_mm256_movemask_epi8(v)))
           << (32 * part);
  }
  // testz gives 1 when no top bit is set, hence the negation.
  static bool any_high(V v) {
    return !_mm256_testz_si256(v, _mm256_set1_epi8(static_cast<char>(0x80)));
  }
};

BlockMasks masks_avx2(const char* bytes) {
  return masks_vectors::masks_of_block<Avx2>(bytes);
}

}  // namespace

const BlockWayCode AVX2_CODE = way_code::code_of<masks_avx2>();

}  // namespace tagwrt

TAGWRT_END_TARGET_REGION
