#include "translate/line_starts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/block_ways.h"

namespace tagwrt {
namespace {

class LineStartsOfWay : public EveryBlockWay {};

std::vector<std::uint32_t> plain_starts(const std::string& text,
                                        std::size_t from, std::size_t to) {
  std::vector<std::uint32_t> starts = {7};  // what was there stays
  for (std::size_t at = from; at < to; ++at) {
    if (text[at] == '\n') starts.push_back(static_cast<std::uint32_t>(at + 1));
  }
  return starts;
}

struct Cut {
  std::size_t from, to;
};
constexpr Cut CUTS[] = {{0, 1000},  {0, 0},     {0, 64},   {1, 65},
                        {63, 1000}, {100, 131}, {500, 999}};

// Texts of every density of line ends, up to every byte one, cut at every
// kind of place: the first byte, block edges, and the middle of a block.
TEST_P(LineStartsOfWay, FindsTheByteAfterEveryLf) {
  std::mt19937 random(11);
  for (const int per_thousand : {0, 5, 40, 300, 1000}) {
    std::bernoulli_distribution is_lf(per_thousand / 1000.0);
    std::string text(1000, 'a');
    for (char& ch : text) {
      if (is_lf(random)) ch = '\n';
    }
    text[999] = '\r';  // another line end is none here
    for (const auto& [from, to] : CUTS) {
      std::vector<std::uint32_t> found = {7};
      find_lf_line_starts(text, from, to, found);
      EXPECT_EQ(plain_starts(text, from, to), found)
          << per_thousand << "/1000 LF, [" << from << ", " << to << ")";
    }
  }
}

TAGWRT_FOR_EVERY_BLOCK_WAY(LineStartsOfWay);

}  // namespace
}  // namespace tagwrt
