// How a run of lines is looked at.
//
// The bytes are cut after their last newline, so that only whole lines are
// looked at, and masks of each block of 64 bytes (block_masks.h) tell where
// its newlines, code ends (unescaped ";") and events stand. An event is a
// byte that may change what is written: a marker character, an escaped ";"
// or an invalid byte. Those after a code end in their line are comment and
// drop out with one addition (see walk_block). A block without events costs
// a few word operations; the scanner then writes the text between the
// events it is told of in long runs.
//
// Before an event is recorded, the end of its line's code part must be
// known to be a newline or ";" close enough to the line's start. Most lines
// end in the block of their events or the next, and a block whose lines all
// do is walked without further questions. In any other block each event
// looks up its line's code end; where that is not in reach or not allowed,
// the walk stops at the start of the line, which then goes the plain way.
// All events of a line find the same code end, so no line is ever left half
// done. A line without events that reaches the limit is caught block by
// block. Counted in bytes as they stand, an escaped ";" counts twice, so a
// line near the limit may go the plain way when it need not; the plain way
// gives it the same bytes.
#include "translate/fast/line_runs.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "translate/fast/block_masks.h"
#include "translate/fast/block_masks_ways.h"
#include "translate/fast/block_way.h"

namespace tagwrt {
namespace {

constexpr std::size_t NO_LIMIT = ~std::size_t{0};

// Where the walk through a run of lines stands.
struct Walk {
  std::string_view bytes;  // whole lines: the last byte is a newline
  // The farthest a code part's end (its newline or ";") may stand from the
  // start of its line: one less than the characters it may hold.
  std::size_t last_end = 0;
  std::size_t block = 0;         // offset of the block being looked at
  std::uint32_t newlines = 0;    // in bytes before the block
  std::size_t line_start = 0;    // of the line that reaches into the block
  std::uint64_t code_ended = 0;  // 1: that line's code part ended before it
  // Where that line's code part must end at the latest, while it is open.
  std::size_t code_limit = 0;
  std::size_t not_a_marker = std::string_view::npos;  // right after a digit
  std::size_t stop = 0;             // where the walk ends: a line start
  std::uint32_t stop_newlines = 0;  // in bytes before stop
  RunEnd end = RunEnd::ALL;
  RunEvent* events = nullptr;  // where the next event goes
  RunEvent* events_end = nullptr;
};

// The newlines of bytes before a place in the block, given those of the
// block that stand before it.
std::uint32_t newlines_before(const Walk& walk, std::uint64_t in_block) {
  return walk.newlines + static_cast<std::uint32_t>(std::popcount(in_block));
}

bool stop_at(Walk& walk, std::size_t line_start, std::uint32_t newlines,
             RunEnd end = RunEnd::PLAIN) {
  walk.stop = line_start;
  walk.stop_newlines = newlines;
  walk.end = end;
  return false;
}

void record(Walk& walk, std::size_t at, std::uint32_t newlines) {
  *walk.events++ = RunEvent{static_cast<std::uint32_t>(at), newlines};
}

// The masks of block `block` of the `blocks` of bytes, the way masks_of
// finds them. The masks look at the byte before the block, which before
// the first block is the end of the line before; the first and a short
// last block are looked at through a copy that has that byte and is
// filled up with zeros.
template <BlockMasks (*masks_of)(const char*)>
[[gnu::always_inline]] inline BlockMasks masks_at(std::string_view bytes,
                                                  std::size_t block,
                                                  std::size_t blocks) {
  const std::size_t from = block * BLOCK_BYTES;
  const bool short_last =
      block + 1 == blocks && from + BLOCK_BYTES > bytes.size();
  if (block != 0 && !short_last) [[likely]] {
    return masks_of(bytes.data() + from);
  }
  char copy[BLOCK_BYTES + 1] = {};
  copy[0] = from == 0 ? '\n' : bytes[from - 1];
  std::memcpy(copy + 1, bytes.data() + from,
              std::min(BLOCK_BYTES, bytes.size() - from));
  return masks_of(copy + 1);
}

// Records the event at `at` in the code part of a line; newlines_below
// marks the newlines of its block before it. Returns false where the walk
// stops: a line that opens with "^!" goes the plain way. An escaped ";" and
// an escaped marker both lose their backslash, and take the same way.
[[gnu::always_inline]] inline bool take_event(Walk& walk, std::size_t at,
                                              std::uint64_t newlines_below) {
  const std::string_view bytes = walk.bytes;
  const char ch = bytes[at];
  const bool semicolon = ch == ';';  // events hold only escaped ones
  // The byte after the event is there: the walk ends in a newline.
  const unsigned digit = static_cast<unsigned char>(bytes[at + 1]) - '0';
  if (!semicolon && (digit > 9 || at == walk.not_a_marker)) [[unlikely]] {
    // "^!" opens a scope line, at the start of the walk or after a newline.
    if (ch == '^' && bytes[at + 1] == '!' &&
        (at == 0 || bytes[at - 1] == '\n')) {
      return stop_at(walk, at, newlines_before(walk, newlines_below));
    }
    return true;  // no marker here
  }
  walk.not_a_marker = semicolon ? walk.not_a_marker : at + 2;
  // Only a marker needs its line, for a diagnostic.
  if (semicolon || (at > 0 && bytes[at - 1] == '\\')) {
    record(walk, at - 1, 0);
  } else {
    record(walk, at, newlines_before(walk, newlines_below));
  }
  return true;
}

// The events of a block where a line may break the rules: each is
// recorded only once the end of its line's code part is found and allowed.
[[gnu::always_inline]] inline bool walk_events_with_care(Walk& walk,
                                                         const BlockMasks& m,
                                                         const BlockMasks& next,
                                                         std::uint64_t events) {
  const std::size_t base = walk.block;
  const std::uint64_t stops = m.newline | m.code_end | m.high;
  for (; events != 0; events &= events - 1) {
    const int bit = std::countr_zero(events);
    const std::uint64_t below = (std::uint64_t{1} << bit) - 1;
    const std::uint64_t newlines_below = m.newline & below;
    const std::size_t line_start =
        newlines_below == 0 ? walk.line_start
                            : base + (64 - std::countl_zero(newlines_below));
    // The first stop from the event on ends its line's code part; an
    // invalid byte there refuses the line.
    const std::uint64_t later = stops & ~below;
    const std::uint64_t first = later & (~later + 1);
    const std::size_t code_end = first != 0
                                     ? base + std::countr_zero(first)
                                     : base + BLOCK_BYTES + next.first_end;
    if (code_end - line_start > walk.last_end || (first & m.high) != 0) {
      return stop_at(walk, line_start, newlines_before(walk, newlines_below));
    }
    if (!take_event(walk, base + bit, newlines_below)) return false;
  }
  return true;
}

// Records the events of the block at walk.block; next holds the masks of
// the block after it (zero at the end). Returns false where the walk stops.
[[gnu::always_inline]] inline bool walk_block(Walk& walk, const BlockMasks& m,
                                              const BlockMasks& next) {
  const std::size_t base = walk.block;
  // Bit i: a code end stands before byte i in its line. Adding the code
  // ends to the bits that are not newlines carries from each one up to the
  // next newline: the carry into each bit is the answer.
  const std::uint64_t not_newline = ~m.newline;
  const std::uint64_t in_comment =
      (not_newline + m.code_end + walk.code_ended) ^ not_newline ^ m.code_end;
  const std::uint64_t code_ended_after =
      (m.code_end | (in_comment & not_newline)) >> 63;
  const std::uint64_t events = m.event & ~in_comment;
  const std::size_t last_line_start =
      m.newline == 0 ? walk.line_start
                     : base + (64 - std::countl_zero(m.newline));

  // The line from earlier blocks, still in its code part, may reach the
  // limit here: its code must end by walk.code_limit.
  if (walk.code_limit < base + BLOCK_BYTES &&
      base + m.first_end > walk.code_limit) {
    return stop_at(walk, walk.line_start, walk.newlines);
  }
  // Care is needed for an invalid byte in code, and when the code part of
  // the last line goes on past the block and does not end in the next one,
  // or ends there too late (whether or not that line has events here).
  // Worked out without a branch: most blocks need none.
  const bool last_line_open =
      (code_ended_after == 0) & ((m.newline >> 63) == 0);
  const bool next_end_allowed =
      base + BLOCK_BYTES + next.first_end - last_line_start <= walk.last_end;
  const bool with_care =
      ((events & m.high) != 0) | (last_line_open & !next_end_allowed);

  if (with_care) [[unlikely]] {
    if (!walk_events_with_care(walk, m, next, events)) return false;
  } else {
    for (std::uint64_t rest = events; rest != 0; rest &= rest - 1) {
      const int bit = std::countr_zero(rest);
      const std::uint64_t below = (std::uint64_t{1} << bit) - 1;
      if (!take_event(walk, base + bit, m.newline & below)) return false;
    }
  }

  walk.line_start = last_line_start;
  walk.code_ended = code_ended_after;
  walk.code_limit =
      code_ended_after != 0 ? NO_LIMIT : last_line_start + walk.last_end;
  walk.newlines += static_cast<std::uint32_t>(std::popcount(m.newline));
  walk.block += BLOCK_BYTES;
  return true;
}

// Walks every block of walk.bytes, finding the masks of each block as it
// goes, one block ahead for the look ahead. The walk works on a copy of its
// state that the compiler can keep in registers.
template <BlockMasks (*masks_of)(const char*)>
[[gnu::always_inline]] inline bool walk_blocks(Walk& walk) {
  Walk here = walk;
  const std::size_t blocks =
      (here.bytes.size() + BLOCK_BYTES - 1) / BLOCK_BYTES;
  BlockMasks masks = masks_at<masks_of>(here.bytes, 0, blocks);
  for (std::size_t block = 0; block < blocks; ++block) {
    const BlockMasks next =
        block + 1 == blocks ? BlockMasks{0, 0, 0, 0, NO_CODE_END}
                            : masks_at<masks_of>(here.bytes, block + 1, blocks);
    // A block holds at most one event a byte; with less room left the
    // walk pauses at the start of the line that reaches into the block.
    if (here.events_end - here.events <
        static_cast<std::ptrdiff_t>(BLOCK_BYTES)) {
      stop_at(here, here.line_start, here.newlines, RunEnd::FULL);
      walk = here;
      return false;
    }
    if (!walk_block(here, masks, next)) {
      walk = here;
      return false;
    }
    masks = next;
  }
  walk = here;
  return true;
}

// The walk built for each way of finding masks, and for more of the
// processor where the way has it: with POPCNT the newlines are counted in
// one instruction (without, the count takes a call), and with AVX2 and BMI
// short pieces move 32 bytes at a time and bit scans take fewer
// instructions. Flattened, so that the masks of the way, built for its
// processor, are inlined here. The words way keeps the plainest build, so
// that it is tried as a processor without any of that would run it.
[[gnu::flatten]] bool walk_words(Walk& walk) {
  return walk_blocks<block_ways::masks_by_words>(walk);
}

#if defined(__x86_64__)
[[gnu::target("avx512f,avx512bw,popcnt,avx2,bmi,bmi2"), gnu::flatten]] bool
walk_avx512(Walk& walk) {
  return walk_blocks<block_ways::masks_avx512>(walk);
}

[[gnu::target("popcnt,avx2,bmi,bmi2"), gnu::flatten]] bool walk_avx2(
    Walk& walk) {
  return walk_blocks<block_ways::masks_avx2>(walk);
}

[[gnu::target("popcnt"), gnu::flatten]] bool walk_sse2_popcnt(Walk& walk) {
  return walk_blocks<block_ways::masks_sse2>(walk);
}

[[gnu::flatten]] bool walk_sse2(Walk& walk) {
  return walk_blocks<block_ways::masks_sse2>(walk);
}

bool walk_the_way_chosen(Walk& walk) {
  switch (block_way()) {
  case BlockWay::AVX512:
    return walk_avx512(walk);
  case BlockWay::AVX2:
    return walk_avx2(walk);
  case BlockWay::SSE2:
    if (__builtin_cpu_supports("popcnt")) return walk_sse2_popcnt(walk);
    return walk_sse2(walk);
  case BlockWay::WORDS:
    break;
  }
  return walk_words(walk);
}
#else
bool walk_the_way_chosen(Walk& walk) { return walk_words(walk); }
#endif

}  // namespace

void find_line_run(std::string_view bytes, std::size_t line_limit,
                   LineRun& line_run) {
  line_run.taken = 0;
  line_run.newlines = 0;
  line_run.end = RunEnd::PLAIN;
  line_run.event_count = 0;
  const std::size_t last_newline = bytes.rfind('\n');
  if (last_newline == bytes.npos) return;
  Walk walk{.bytes = bytes.substr(0, last_newline + 1),
            .last_end = line_limit - 2,
            .code_limit = line_limit - 2,
            .events = line_run.events,
            .events_end = line_run.events + RUN_EVENTS};
  if (walk_the_way_chosen(walk)) {
    stop_at(walk, walk.bytes.size(), walk.newlines, RunEnd::ALL);
  }
  // Events at or past the stop belong to a line not taken.
  std::size_t count = static_cast<std::size_t>(walk.events - line_run.events);
  while (count > 0 && line_run.events[count - 1].at >= walk.stop) --count;
  line_run.taken = walk.stop;
  line_run.newlines = walk.stop_newlines;
  line_run.end = walk.end;
  line_run.event_count = count;
}

}  // namespace tagwrt
