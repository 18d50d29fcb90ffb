// Tests that run once for every way of looking at blocks that this
// processor can run, each named after its way (".../avx2"), so that the
// list of tests says which ways a machine has tried.
#ifndef TAGWRT_TESTS_SUPPORT_BLOCK_WAYS_H_
#define TAGWRT_TESTS_SUPPORT_BLOCK_WAYS_H_

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "translate/fast/block_way.h"

namespace tagwrt {

class EveryBlockWay : public ::testing::TestWithParam<BlockWay> {
 protected:
  void SetUp() override {
    use_block_way(GetParam());
    ASSERT_EQ(block_way_name(GetParam()), block_way_name(block_way()))
        << "use_block_way did not take the way";
  }
  void TearDown() override { use_block_way(runnable_block_ways().back()); }
};

inline void PrintTo(BlockWay way, std::ostream* out) {
  *out << block_way_name(way);
}

inline std::string block_way_test_name(
    const ::testing::TestParamInfo<BlockWay>& info) {
  return std::string(block_way_name(info.param));
}

}  // namespace tagwrt

// Runs the EveryBlockWay tests of suite for every runnable way.
#define TAGWRT_FOR_EVERY_BLOCK_WAY(suite)                          \
  INSTANTIATE_TEST_SUITE_P(                                        \
      Ways, suite,                                                 \
      ::testing::ValuesIn(::tagwrt::runnable_block_ways().begin(), \
                          ::tagwrt::runnable_block_ways().end()),  \
      ::tagwrt::block_way_test_name)

#endif  // TAGWRT_TESTS_SUPPORT_BLOCK_WAYS_H_
