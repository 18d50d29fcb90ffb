#include "translate/fast/block_way.h"

#include <gtest/gtest.h>

#include <vector>

namespace tagwrt {
namespace {

// The chooser on processors of every kind, whatever this one can run.
TEST(ChooseBlockWay, TakesOnlyARunnableWayAndElseTheBest) {
  using W = BlockWay;
  struct Case {
    const char* asked;
    std::vector<BlockWay> runnable;
    BlockWay want;
  };
  const Case cases[] = {
      {nullptr, {W::WORDS, W::SSE2, W::AVX2, W::AVX512}, W::AVX512},
      {nullptr, {W::WORDS, W::SSE2}, W::SSE2},
      {nullptr, {W::WORDS}, W::WORDS},
      {"words", {W::WORDS, W::SSE2, W::AVX2}, W::WORDS},
      {"sse2", {W::WORDS, W::SSE2, W::AVX2}, W::SSE2},
      {"avx512", {W::WORDS, W::SSE2, W::AVX2}, W::AVX2},
      {"avx2", {W::WORDS}, W::WORDS},
      {"", {W::WORDS, W::SSE2}, W::SSE2},
      {"AVX2", {W::WORDS, W::SSE2, W::AVX2, W::AVX512}, W::AVX512},
      {"best", {W::WORDS, W::SSE2, W::AVX2}, W::AVX2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(block_way_name(c.want),
              block_way_name(choose_block_way(c.asked, c.runnable)))
        << (c.asked ? c.asked : "(not set)");
  }
}

// Every processor can run the words way, and the list goes from the
// plainest to the best, each way once.
TEST(RunnableBlockWays, StartWithWordsAndRiseInOrder) {
  const auto ways = runnable_block_ways();
  ASSERT_FALSE(ways.empty());
  EXPECT_EQ(BlockWay::WORDS, ways.front());
  for (std::size_t i = 1; i < ways.size(); ++i) {
    EXPECT_LT(static_cast<int>(ways[i - 1]), static_cast<int>(ways[i]));
  }
}

}  // namespace
}  // namespace tagwrt
