#include "translate/fast/line_runs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/block_ways.h"

namespace tagwrt {
namespace {

// A run and what lies right after its events: a walk that records past
// the array writes there first.
struct GuardedRun {
  LineRun run;
  RunEvent after[256];
};

class LineRunsOfWay : public EveryBlockWay {};

// Sources dense in events, so that the events run out at a
// block's end: each call must stop at a line start with no more events
// than the array holds, and the calls together must find every event.
TEST_P(LineRunsOfWay, EventsRunOutAtABlocksEndWithoutOverflow) {
  struct Case {
    const char* what;
    std::string line;
    std::size_t events_in_line;
  };
  const auto times = [](int count, const std::string& piece) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
  };
  // A marker right after a digit is none: markers stand a blank apart.
  const Case cases[] = {
      {"markers, a line a block", times(21, "<1 ") + "\n", 21},
      {"escapes, a line a block", times(31, "\\;") + "x\n", 31},
      {"both, lines across blocks", times(25, "<1 \\;") + "ab\n", 50},
      {"short lines", "^1 <2\n", 2},
  };
  for (const Case& c : cases) {
    std::string bytes;
    while (bytes.size() < 256 * 1024) bytes += c.line;
    const std::size_t lines = bytes.size() / c.line.size();
    auto guarded = std::make_unique<GuardedRun>();
    const RunEvent untouched{0xDEADBEEF, 0xDEADBEEF};
    for (RunEvent& event : guarded->after) event = untouched;
    std::size_t found = 0, done = 0, full = 0;
    while (done < bytes.size()) {
      LineRun& run = guarded->run;
      find_line_run(std::string_view(bytes).substr(done), 4096, run);
      ASSERT_LE(run.event_count, RUN_EVENTS) << c.what;
      ASSERT_NE(RunEnd::PLAIN, run.end) << c.what;
      ASSERT_EQ(0u, run.taken % c.line.size())
          << c.what << ": not a line start";
      ASSERT_GT(run.taken, 0u) << c.what;
      found += run.event_count;
      done += run.taken;
      full += run.end == RunEnd::FULL;
    }
    EXPECT_EQ(lines * c.events_in_line, found) << c.what;
    EXPECT_GT(full, 0u) << c.what << ": the events never ran out";
    for (const RunEvent& event : guarded->after) {
      ASSERT_EQ(untouched.at, event.at) << c.what << ": written past the array";
    }
  }
}

TAGWRT_FOR_EVERY_BLOCK_WAY(LineRunsOfWay);

}  // namespace
}  // namespace tagwrt
