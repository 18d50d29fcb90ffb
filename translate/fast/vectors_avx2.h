// The AVX2 vectors, 32 bytes, as a record for masks_vectors.h.
// A way's file includes it inside its target region, so that the record's
// functions are built for that way's processor; a second way of the same
// width includes it in its own region. It stands in an unnamed namespace
// on purpose: each file gets a copy of its own. In a named namespace, a
// record built for two targets would be one function to the linker, which
// might keep the copy built for more than the other way may use.
#ifndef TAGWRT_TRANSLATE_FAST_VECTORS_AVX2_H_
#define TAGWRT_TRANSLATE_FAST_VECTORS_AVX2_H_

#include <immintrin.h>

#include <cstdint>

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
  static V but_not(V a, V b) { return _mm256_andnot_si256(b, a); }
  static std::uint64_t part_bits(int part, V v) {
    return static_cast<std::uint64_t>(
               static_cast<std::uint32_t>(_mm256_movemask_epi8(v)))
           << (32 * part);
  }
  static bool any_high(V v) {
    return !_mm256_testz_si256(v, _mm256_set1_epi8(static_cast<char>(0x80)));
  }
};

}  // namespace
}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_FAST_VECTORS_AVX2_H_
