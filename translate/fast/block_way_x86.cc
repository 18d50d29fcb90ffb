#include "translate/fast/block_way.h"

namespace tagwrt {

// Each feature is asked by its literal name: the builtin takes no other.
std::uint32_t processor_features() {
  __builtin_cpu_init();
  std::uint32_t features = 0;
  if (__builtin_cpu_supports("sse2")) features |= SSE2_FEATURE;
  if (__builtin_cpu_supports("popcnt")) features |= POPCNT_FEATURE;
  if (__builtin_cpu_supports("avx2")) features |= AVX2_FEATURE;
  if (__builtin_cpu_supports("bmi")) features |= BMI1_FEATURE;
  if (__builtin_cpu_supports("bmi2")) features |= BMI2_FEATURE;
  if (__builtin_cpu_supports("avx512f")) features |= AVX512F_FEATURE;
  if (__builtin_cpu_supports("avx512bw")) features |= AVX512BW_FEATURE;
  return features;
}

}  // namespace tagwrt
