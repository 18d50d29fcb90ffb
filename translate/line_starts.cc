#include "translate/line_starts.h"

#include <algorithm>
#include <bit>

#include "translate/fast/block_masks.h"
#include "translate/fast/block_way.h"

namespace tagwrt {
namespace {

// Blocks whose masks are found in one call.
constexpr std::size_t BLOCKS_AT_ONCE = 32;

void add_plain(std::string_view text, std::size_t from, std::size_t to,
               std::vector<std::uint32_t>& starts) {
  for (std::size_t at = from; at < to; ++at) {
    if (text[at] == '\n') starts.push_back(static_cast<std::uint32_t>(at + 1));
  }
}

}  // namespace

void find_lf_line_starts(std::string_view text, std::size_t from,
                         std::size_t to, std::vector<std::uint32_t>& starts) {
  const BlockWayCode& code = *block_way_row(block_way()).code;
  // The masks of a block read the byte before it.
  std::size_t at = from;
  if (at == 0 && to > 0) {
    add_plain(text, 0, 1, starts);
    at = 1;
  }
  // Starts are put four at a time, whether the block holds as many or
  // not: a branch on each block's count would be missed about as often as
  // it is taken. A step past a block's last start writes where the next
  // start goes, which then takes the place.
  std::size_t used = starts.size();
  BlockMasks masks[BLOCKS_AT_ONCE];
  while (to - at >= BLOCK_BYTES) {
    const std::size_t blocks =
        std::min(BLOCKS_AT_ONCE, (to - at) / BLOCK_BYTES);
    code.find_masks(text.data() + at, blocks, masks);
    // Room for a start at every byte, which the vector's own growth
    // makes; only what is used stays.
    starts.resize(used + BLOCK_BYTES * blocks);
    for (std::size_t block = 0; block < blocks; ++block) {
      std::uint32_t* const put = starts.data() + used;
      const auto start = static_cast<std::uint32_t>(at + 1);
      std::size_t count = 0;
      for (std::uint64_t newlines = masks[block].newline; newlines != 0;) {
        for (int k = 0; k < 4; ++k) {
          put[count] =
              start + static_cast<std::uint32_t>(std::countr_zero(newlines));
          count += newlines != 0;
          newlines &= newlines - 1;
        }
      }
      used += count;
      at += BLOCK_BYTES;
    }
  }
  starts.resize(used);
  add_plain(text, at, to, starts);
}

}  // namespace tagwrt
