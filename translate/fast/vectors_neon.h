// The NEON vectors of aarch64, 16 bytes, as a record for masks_vectors.h.
// A way's file includes it inside its target region, so that the record's
// functions are built for that way's processor; a second way of the same
// width includes it in its own region. It stands in an unnamed namespace
// on purpose: each file gets a copy of its own. In a named namespace, a
// record built for two targets would be one function to the linker, which
// might keep the copy built for more than the other way may use.
#ifndef TAGWRT_TRANSLATE_FAST_VECTORS_NEON_H_
#define TAGWRT_TRANSLATE_FAST_VECTORS_NEON_H_

#include <arm_neon.h>

#include <cstdint>

namespace tagwrt {
namespace {

struct Neon {
  using V = uint8x16_t;
  static constexpr int WIDTH = 16;
  static V load(const char* at) {
    return vld1q_u8(reinterpret_cast<const std::uint8_t*>(at));
  }
  static V splat(char ch) { return vdupq_n_u8(static_cast<std::uint8_t>(ch)); }
  static V equal(V a, V b) { return vceqq_u8(a, b); }
  static V either(V a, V b) { return vorrq_u8(a, b); }
  static V both(V a, V b) { return vandq_u8(a, b); }
  static V but_not(V a, V b) { return vbicq_u8(a, b); }
  // NEON has no movemask: each byte's top bit fills the byte, keeps the
  // bit of its place among eight, and each half adds up to its byte.
  static std::uint64_t part_bits(int part, V v) {
    static constexpr std::uint8_t PLACES[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                                1, 2, 4, 8, 16, 32, 64, 128};
    const V placed =
        vandq_u8(vreinterpretq_u8_s8(vshrq_n_s8(vreinterpretq_s8_u8(v), 7)),
                 vld1q_u8(PLACES));
    const std::uint64_t low = vaddv_u8(vget_low_u8(placed));
    const std::uint64_t high = vaddv_u8(vget_high_u8(placed));
    return (low | high << 8) << (16 * part);
  }
  static bool any_high(V v) { return vmaxvq_u8(v) >= 0x80; }
};

}  // namespace
}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_FAST_VECTORS_NEON_H_
