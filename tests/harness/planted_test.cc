// A unit test that must fail wherever the unit tests run: a stage whose
// harness cannot show a failed assertion shows it here.
#include <gtest/gtest.h>

namespace {

TEST(Planted, AWrongResultFails) { EXPECT_EQ(1 + 1, 3); }

}  // namespace
