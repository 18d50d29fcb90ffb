// Says, for each row of the table of block ways, what the way needs in the
// names of the kernel's processor flags (/proc/cpuinfo); which ways this
// build finds the processor able to run; and which one it takes, with
// TAGWRT_BLOCK_WAY read as the tool reads it. tests/ways/check.py holds
// the last two to the flags the processor is known to have.
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "translate/fast/block_way.h"

namespace {

// How the kernel names each feature: the one thing the table does not
// say, and not what the tool asks the processor.
struct FeatureFlag {
  tagwrt::ProcessorFeature feature;
  const char* flag;
};
constexpr FeatureFlag FEATURE_FLAGS[] = {
    {tagwrt::SSE2_FEATURE, "sse2"},
    {tagwrt::POPCNT_FEATURE, "popcnt"},
    {tagwrt::AVX2_FEATURE, "avx2"},
    {tagwrt::BMI1_FEATURE, "bmi1"},
    {tagwrt::BMI2_FEATURE, "bmi2"},
    {tagwrt::AVX512F_FEATURE, "avx512f"},
    {tagwrt::AVX512BW_FEATURE, "avx512bw"},
    {tagwrt::NEON_FEATURE, "asimd"},
};

void print_name(tagwrt::BlockWay way) {
  const std::string_view name = tagwrt::block_way_name(way);
  std::printf(" %.*s", static_cast<int>(name.size()), name.data());
}

}  // namespace

int main() {
  for (const tagwrt::BlockWayRow& row : tagwrt::BLOCK_WAYS) {
    std::printf("way");
    print_name(row.way);
    std::printf(" needs");
    std::uint32_t named = 0;
    for (const FeatureFlag& known : FEATURE_FLAGS) {
      if (row.needs & known.feature) std::printf(" %s", known.flag);
      named |= known.feature;
    }
    // A feature of no known name: the check cannot say who has it.
    if (row.needs & ~named) std::printf(" ?");
    std::printf("\n");
  }
  std::printf("runnable:");
  for (const tagwrt::BlockWay way : tagwrt::runnable_block_ways()) {
    print_name(way);
  }
  std::printf("\nin use:");
  print_name(tagwrt::block_way());
  std::printf("\n");
  return 0;
}
