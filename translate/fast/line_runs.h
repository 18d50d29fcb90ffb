// The fast way through the source: whole lines, looked at 64 bytes at a
// time, for where their markers and escapes stand. It only finds them; the
// scanner acts on them.
#ifndef TAGWRT_TRANSLATE_FAST_LINE_RUNS_H_
#define TAGWRT_TRANSLATE_FAST_LINE_RUNS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tagwrt {

// Something in a run that changes what is written: a marker at `at` with
// its digit at at + 1, or a backslash at `at` that is dropped (before an
// escaped marker or ";").
struct RunEvent {
  std::uint32_t at;
  std::uint32_t newlines;  // of the run before a marker (0 for a backslash)
};

// Events found at most by one call.
inline constexpr std::size_t RUN_EVENTS = 1024;

enum class RunEnd {
  ALL,    // every whole line was taken
  FULL,   // the events ran out: find the next run from `taken` on
  PLAIN,  // the line at `taken` must go the plain way
};

struct LineRun {
  std::size_t taken = 0;       // bytes[0, taken) are whole lines, looked at
  std::uint32_t newlines = 0;  // in bytes[0, taken)
  RunEnd end = RunEnd::ALL;
  std::size_t event_count = 0;
  RunEvent events[RUN_EVENTS];  // in order; only the first event_count count
};

// Looks at the whole lines at the start of bytes, which must start a line,
// as far as they are plain: their code part ends in a newline or an
// unescaped ";" with fewer than line_limit characters collected, holds no
// invalid byte, and the line does not open with "^!". What follows the last
// newline of bytes is left for the plain way, and so is the first line that
// is not plain. Only lines that run into a later block are measured, so
// line_limit must be at least the 64 bytes of a block. The way in use
// (block_way.h) does the looking.
void find_line_run(std::string_view bytes, std::size_t line_limit,
                   LineRun& run);

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_FAST_LINE_RUNS_H_
