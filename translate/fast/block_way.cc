#include "translate/fast/block_way.h"

#include <array>
#include <cstdlib>

namespace tagwrt {
namespace {

constexpr std::array<std::string_view, 4> NAMES = {"words", "sse2", "avx2",
                                                   "avx512"};

struct Runnable {
  std::array<BlockWay, 4> ways{};
  std::size_t count = 0;
};

Runnable find_runnable() {
  Runnable found;
  found.ways[found.count++] = BlockWay::WORDS;
#if defined(__x86_64__)
  found.ways[found.count++] = BlockWay::SSE2;  // every x86-64 processor
  __builtin_cpu_init();
  const bool avx2 =
      __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
      __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
  if (avx2) found.ways[found.count++] = BlockWay::AVX2;
  if (avx2 && __builtin_cpu_supports("avx512f") &&
      __builtin_cpu_supports("avx512bw")) {
    found.ways[found.count++] = BlockWay::AVX512;
  }
#endif
  return found;
}

const Runnable& runnable() {
  static const Runnable found = find_runnable();
  return found;
}

BlockWay& current() {
  static BlockWay way =
      choose_block_way(std::getenv("TAGWRT_BLOCK_WAY"), runnable_block_ways());
  return way;
}

}  // namespace

std::span<const BlockWay> runnable_block_ways() {
  return {runnable().ways.data(), runnable().count};
}

BlockWay choose_block_way(const char* asked,
                          std::span<const BlockWay> runnable) {
  if (asked != nullptr) {
    for (BlockWay way : runnable) {
      if (block_way_name(way) == asked) return way;
    }
  }
  return runnable.back();
}

BlockWay block_way() { return current(); }

void use_block_way(BlockWay way) { current() = way; }

std::string_view block_way_name(BlockWay way) {
  return NAMES[static_cast<std::size_t>(way)];
}

}  // namespace tagwrt
