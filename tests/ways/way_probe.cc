// Says which block ways this build finds the processor able to run, and
// which one it takes, with TAGWRT_BLOCK_WAY read as the tool reads it:
// tests/ways/check.py holds both to what the processor is known to have.
#include <cstdio>
#include <string_view>

#include "translate/fast/block_way.h"

namespace {

void print_name(tagwrt::BlockWay way) {
  const std::string_view name = tagwrt::block_way_name(way);
  std::printf(" %.*s", static_cast<int>(name.size()), name.data());
}

}  // namespace

int main() {
  std::printf("runnable:");
  for (const tagwrt::BlockWay way : tagwrt::runnable_block_ways()) {
    print_name(way);
  }
  std::printf("\nin use:");
  print_name(tagwrt::block_way());
  std::printf("\n");
  return 0;
}
