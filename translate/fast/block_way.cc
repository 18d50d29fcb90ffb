/*
 * Filters the table's rows once by the processor's features, picks one of those left at first use,
 * and sends each find_line_run through that pick until use_block_way replaces it.
 */
#include "translate/fast/block_way.h"

#include <cstdlib>

namespace tagwrt {

namespace {

struct Runnable {
  std::array<BlockWay, BLOCK_WAY_COUNT> ways{};
  std::size_t count = 0;
};

Runnable find_runnable() {
  const std::uint32_t features = processor_features();
  Runnable found;
  for (const BlockWayRow& row : BLOCK_WAYS) {
    if (runs_with(row, features)) found.ways[found.count++] = row.way;
  }
  return found;
}

// Returns a reference so that use_block_way can overwrite the choice, which the first call makes.
BlockWay& current() {
  static BlockWay way =
      choose_block_way(std::getenv("TAGWRT_BLOCK_WAY"), runnable_block_ways());
  return way;
}

}  // namespace

bool runs_with(const BlockWayRow& row, std::uint32_t features) {
  // Every needed bit must be there: needs 3 with features 1 leaves 1 and fails; needs 0 always
  // passes.
  return row.code->find_line_run != nullptr &&
         (features & row.needs) == row.needs;
}

std::span<const BlockWay> runnable_block_ways() {
  static const Runnable found = find_runnable();
  return {found.ways.data(), found.count};
}

BlockWay choose_block_way(const char* asked,
                          std::span<const BlockWay> runnable) {
  if (asked != nullptr) {
    for (BlockWay way : runnable) {
      if (block_way_name(way) == asked) return way;
    }
  }
  // The span must not be empty, as back() would then be undefined.
  return runnable.back();
}

BlockWay block_way() { return current(); }

void use_block_way(BlockWay way) { current() = way; }

// The one place the way in use is dispatched on: each way's walk
// (way_*.cc) is built for its own processor.
void find_line_run(std::string_view bytes, std::size_t line_limit,
                   LineRun& run) {
  block_way_row(block_way()).code->find_line_run(bytes, line_limit, run);
}

}  // namespace tagwrt
