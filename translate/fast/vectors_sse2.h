// The SSE2 vectors, 16 bytes, as a record for masks_vectors.h.
// A way's file includes it inside its target region, so that the record's
// functions are built for that way's processor; a second way of the same
// width includes it in its own region. It stands in an unnamed namespace
// on purpose: each file gets a copy of its own. In a named namespace, a
// record built for two targets would be one function to the linker, which
// might keep the copy built for more than the other way may use.
#ifndef TAGWRT_TRANSLATE_FAST_VECTORS_SSE2_H_
#define TAGWRT_TRANSLATE_FAST_VECTORS_SSE2_H_

#include <immintrin.h>

#include <cstdint>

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
  static V but_not(V a, V b) { return _mm_andnot_si128(b, a); }
  static std::uint64_t part_bits(int part, V v) {
    return static_cast<std::uint64_t>(
               static_cast<std::uint16_t>(_mm_movemask_epi8(v)))
           << (16 * part);
  }
  static bool any_high(V v) { return _mm_movemask_epi8(v) != 0; }
};

}  // namespace
}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_FAST_VECTORS_SSE2_H_
