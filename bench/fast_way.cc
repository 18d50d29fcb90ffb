// The fast way's own cost, without the reads, the labels and the output:
// a source held in memory is copied into a window of 32 KiB at a time, as a
// read would fill it, and looked at there as the scanner would; several
// rounds, and the best round is printed in nanoseconds a byte, for the copy
// alone, the copy and the block masks, and the copy and the line runs.
//
// The way is the one in use (TAGWRT_BLOCK_WAY); fast_way --ways prints the
// names of the ways this processor runs, one a line, the best last.
//
// usage: fast_way SOURCE [ROUNDS] | fast_way --ways
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "io/source_window.h"
#include "translate/context.h"
#include "translate/fast/block_masks.h"
#include "translate/fast/block_way.h"
#include "translate/fast/line_runs.h"

namespace {

constexpr std::size_t WINDOW = tagwrt::WINDOW_SIZE;
constexpr std::size_t LINE_LIMIT = tagwrt::LINE_LIMIT;

// Runs one pass, keeps the shortest time in best, and returns what the pass
// saw (so that the compiler cannot drop its work).
template <typename Pass>
std::uint64_t timed(double& best, Pass pass) {
  const auto start = std::chrono::steady_clock::now();
  const std::uint64_t seen = pass();
  best = std::min(best, std::chrono::duration<double>(
                            std::chrono::steady_clock::now() - start)
                            .count());
  return seen;
}

struct Window {
  char before = '\n';  // the masks read the byte before a block
  char bytes[WINDOW];
};

std::string_view fill(Window& window, std::string_view text, std::size_t at) {
  const std::size_t count = std::min(WINDOW, text.size() - at);
  std::memcpy(window.bytes, text.data() + at, count);
  return {window.bytes, count};
}

std::uint64_t all_copies(std::string_view text, Window& window) {
  std::uint64_t seen = 0;
  for (std::size_t at = 0; at < text.size(); at += WINDOW) {
    seen += static_cast<unsigned char>(fill(window, text, at).back());
  }
  return seen;
}

// Masks of every block, 16 at a time as the walk finds them.
std::uint64_t all_masks(std::string_view text, Window& window) {
  tagwrt::BlockMasks masks[16];
  const auto find_masks =
      tagwrt::block_way_row(tagwrt::block_way()).code->find_masks;
  std::uint64_t seen = 0;
  constexpr std::size_t CHUNK = 16 * tagwrt::BLOCK_BYTES;
  for (std::size_t at = 0; at < text.size(); at += WINDOW) {
    const std::string_view bytes = fill(window, text, at);
    for (std::size_t first = 0; first + CHUNK <= bytes.size(); first += CHUNK) {
      find_masks(bytes.data() + first, 16, masks);
      seen += masks[15].event;
    }
  }
  return seen;
}

// The line runs of the text, window by window; a line the plain way would
// take is stepped over. A window is filled again from the piece of a line
// at its end, as the scanner would after reading that piece the plain way.
std::uint64_t all_runs(std::string_view text, Window& buffer,
                       tagwrt::LineRun& run) {
  std::uint64_t seen = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view window = fill(buffer, text, at);
    std::size_t done = 0;
    for (;;) {
      tagwrt::find_line_run(window.substr(done), LINE_LIMIT, run);
      seen += run.event_count;
      done += run.taken;
      if (run.end == tagwrt::RunEnd::PLAIN) {
        const std::size_t newline = window.find('\n', done);
        if (newline == window.npos) break;
        done = newline + 1;
      } else if (run.end == tagwrt::RunEnd::ALL) {
        break;
      }
    }
    at += done == 0 ? window.size() : done;
  }
  return seen;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: fast_way SOURCE [ROUNDS] | fast_way --ways\n", stderr);
    return 2;
  }
  if (std::string_view(argv[1]) == "--ways") {
    for (const tagwrt::BlockWay way : tagwrt::runnable_block_ways()) {
      std::printf("%s\n", std::string(tagwrt::block_way_name(way)).c_str());
    }
    return 0;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), {}};
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 10;
  auto run = std::make_unique<tagwrt::LineRun>();
  auto window = std::make_unique<Window>();
  double best[3] = {1e9, 1e9, 1e9};
  std::uint64_t seen = 0;
  for (int round = 0; round < rounds; ++round) {
    seen += timed(best[0], [&] { return all_copies(text, *window); });
    seen += timed(best[1], [&] { return all_masks(text, *window); });
    seen += timed(best[2], [&] { return all_runs(text, *window, *run); });
  }
  const double bytes = static_cast<double>(text.size());
  std::printf(
      "copy             %.3f ns/byte\n"
      "copy, masks      %.3f ns/byte\n"
      "copy, line runs  %.3f ns/byte\n(%llu)\n",
      best[0] * 1e9 / bytes, best[1] * 1e9 / bytes, best[2] * 1e9 / bytes,
      static_cast<unsigned long long>(seen % 1000));
}
