// The SSE2 way: 16-byte vectors, which every x86-64 processor has, with
// POPCNT for the walk's counts of newlines.
#include <immintrin.h>

#include <cstdint>

#include "translate/fast/block_way.h"
#include "translate/fast/line_walk.h"
#include "translate/fast/target_region.h"

// Gives masks_of_block its steps on 16-byte vectors, so that a block takes four parts, and builds
// the line walk and the mask finder on those masks as SSE2_CODE.
TAGWRT_TARGET_REGION("sse2,popcnt")

#include "translate/fast/masks_vectors.h"
#include "translate/fast/way_code.h"

namespace tagwrt {
namespace {

struct Sse2 {
  using V = __m128i;
  static constexpr int WIDTH = 16;
  static V load(const char* at) {
    return _mm_loadu_si128(reinterpret_cast<const V*>(at));
  }
  static V splat(char ch) { return _mm_set1_epi8(ch); }
  static V equal(V a, V b) { return _mm_cmpeq_epi8(a, b); }
  static V either(V a, V b) { return _mm_or_si128(a, b); }
  static V both(V a, V b) { return _mm_and_si128(a, b); }
  // The intrinsic inverts its first operand, so b goes first.
  static V but_not(V a, V b) { return _mm_andnot_si128(b, a); }
  // Widened to 64 bits before the shift: part 3 moves its 16 bits up by 48, past the end of an
  // int.
  static std::uint64_t part_bits(int part, V v) {
    return static_cast<std::uint64_t>(
               static_cast<std::uint16_t>(_mm_movemask_epi8(v)))
           << (16 * part);
  }
  // Only top bits reach the movemask, so a byte of 0x7F leaves it 0 and one of 0x80 does not.
  static bool any_high(V v) { return _mm_movemask_epi8(v) != 0; }
};

BlockMasks masks_sse2(const char* bytes) {
  return masks_vectors::masks_of_block<Sse2>(bytes);
}

}  // namespace

const BlockWayCode SSE2_CODE = way_code::code_of<masks_sse2>();

}  // namespace tagwrt

TAGWRT_END_TARGET_REGION
