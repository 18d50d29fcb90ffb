// The walk through a run of lines, written once and built into each block
// way's file (way_*.cc) with that way's masks, for its processor: a way's
// function that is marked gnu::flatten gets all of it inlined, so that the
// whole walk is built for the way's processor. Nothing here may be built
// for one processor alone: included before any target region.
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
// Events are recorded as they are found. A line that breaks a rule shows
// later: its code part reaches the limit in a later block (each block
// checks the line that runs into it), or holds an invalid byte. The walk
// then stops at the start of that line, which goes the plain way, and the
// events recorded from there on are dropped, so no line is ever left half
// done. Counted in bytes as they stand, an escaped ";" counts twice, so a
// line near the limit may go the plain way when it need not; the plain way
// gives it the same bytes.
#ifndef TAGWRT_TRANSLATE_FAST_LINE_WALK_H_
#define TAGWRT_TRANSLATE_FAST_LINE_WALK_H_

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "translate/fast/block_masks.h"
#include "translate/fast/line_runs.h"

namespace tagwrt::line_walk {

inline constexpr std::size_t NO_LIMIT = ~std::size_t{0};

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
inline std::uint32_t newlines_before(const Walk& walk, std::uint64_t in_block) {
  return walk.newlines + static_cast<std::uint32_t>(std::popcount(in_block));
}

// The start of the line after the last of the given newlines of the
// block, or of the line that reaches into the block where there are none.
inline std::size_t line_start_after(const Walk& walk, std::uint64_t in_block) {
  return in_block == 0 ? walk.line_start
                       : walk.block + (64 - std::countl_zero(in_block));
}

inline bool stop_at(Walk& walk, std::size_t line_start, std::uint32_t newlines,
                    RunEnd end = RunEnd::PLAIN) {
  walk.stop = line_start;
  walk.stop_newlines = newlines;
  walk.end = end;
  return false;
}

inline void record(Walk& walk, std::size_t at, std::uint32_t newlines) {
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

// Where in the block the code part of the line from earlier blocks ends:
// the offset of its first newline or code end, or past the block where an
// invalid byte comes first or there is none.
inline std::size_t first_code_end(const BlockMasks& m) {
  const std::uint64_t stops = m.newline | m.code_end | m.high;
  const std::uint64_t first = stops & (~stops + 1);
  if (first == 0 || (first & m.high) != 0) return ~std::size_t{0} >> 1;
  return static_cast<std::size_t>(std::countr_zero(first));
}

// Records the events of the block at walk.block. Returns false where the
// walk stops.
[[gnu::always_inline]] inline bool walk_block(Walk& walk, const BlockMasks& m) {
  const std::size_t base = walk.block;
  // Bit i: a code end stands before byte i in its line. Adding the code
  // ends to the bits that are not newlines carries from each one up to the
  // next newline: the carry into each bit is the answer.
  const std::uint64_t not_newline = ~m.newline;
  const std::uint64_t in_comment =
      (not_newline + m.code_end + walk.code_ended) ^ not_newline ^ m.code_end;
  const std::uint64_t code_ended_after =
      (m.code_end | (in_comment & not_newline)) >> 63;
  std::uint64_t events = m.event & ~in_comment;

  // The line from earlier blocks, still in its code part, may reach the
  // limit here: its code must end by walk.code_limit.
  if (walk.code_limit < base + BLOCK_BYTES) [[unlikely]] {
    if (base + first_code_end(m) > walk.code_limit) {
      return stop_at(walk, walk.line_start, walk.newlines);
    }
  }
  // An invalid byte in code refuses its line: the walk takes the events
  // of the lines before it, then stops at the start of that line.
  const std::uint64_t invalid_in_code = events & m.high;
  const std::uint64_t invalid = invalid_in_code & (~invalid_in_code + 1);
  if (invalid != 0) [[unlikely]]
    events &= invalid - 1;
  // Many blocks have no event: they are told apart before the loop, which
  // then tests only after each event.
  if (events != 0) {
    do {
      const int bit = std::countr_zero(events);
      const std::uint64_t below = (std::uint64_t{1} << bit) - 1;
      if (!take_event(walk, base + bit, m.newline & below)) return false;
      events &= events - 1;
    } while (events != 0);
  }
  if (invalid != 0) [[unlikely]] {
    const std::uint64_t newlines_below = m.newline & (invalid - 1);
    return stop_at(walk, line_start_after(walk, newlines_below),
                   newlines_before(walk, newlines_below));
  }

  const std::size_t last_line_start = line_start_after(walk, m.newline);
  walk.line_start = last_line_start;
  walk.code_ended = code_ended_after;
  walk.code_limit =
      code_ended_after != 0 ? NO_LIMIT : last_line_start + walk.last_end;
  walk.newlines += static_cast<std::uint32_t>(std::popcount(m.newline));
  walk.block += BLOCK_BYTES;
  return true;
}

// Walks every block of walk.bytes, finding the masks of each block as it
// goes. The walk works on a copy of its state that the compiler can keep
// in registers.
template <BlockMasks (*masks_of)(const char*)>
[[gnu::always_inline]] inline bool walk_blocks(Walk& walk) {
  Walk here = walk;
  const std::size_t blocks =
      (here.bytes.size() + BLOCK_BYTES - 1) / BLOCK_BYTES;
  for (std::size_t block = 0; block < blocks; ++block) {
    // A block holds at most one event a byte; with less room left the
    // walk pauses at the start of the line that reaches into the block.
    if (here.events_end - here.events <
        static_cast<std::ptrdiff_t>(BLOCK_BYTES)) {
      stop_at(here, here.line_start, here.newlines, RunEnd::FULL);
      walk = here;
      return false;
    }
    if (!walk_block(here, masks_at<masks_of>(here.bytes, block, blocks))) {
      walk = here;
      return false;
    }
  }
  walk = here;
  return true;
}

// The place of the last newline of bytes, or npos: eight bytes a step from
// the end, as a window of a long comment may hold none at all. A zero
// byte of x ^ '\n' sets bit 7 of neither (b & 0x7F) + 0x7F nor b; no sum
// carries into the next byte.
inline std::size_t last_newline(std::string_view bytes) {
  constexpr std::uint64_t EACH = 0x0101010101010101u;
  constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Fu;
  std::size_t end = bytes.size();
  for (; end >= 8; end -= 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + end - 8, 8);
    const std::uint64_t x = word ^ ('\n' * EACH);
    const std::uint64_t found = ~(((x & LOW7) + LOW7) | x) & (0x80 * EACH);
    if (found == 0) continue;
    // The last byte in memory is the highest on a little-endian processor.
    const int byte = std::endian::native == std::endian::little
                         ? (63 - std::countl_zero(found)) / 8
                         : 7 - std::countr_zero(found) / 8;
    return end - 8 + static_cast<std::size_t>(byte);
  }
  while (end > 0) {
    if (bytes[--end] == '\n') return end;
  }
  return std::string_view::npos;
}

// find_line_run (line_runs.h) with the masks that masks_of finds.
template <BlockMasks (*masks_of)(const char*)>
[[gnu::always_inline]] inline void find_line_run_with(std::string_view bytes,
                                                      std::size_t line_limit,
                                                      LineRun& line_run) {
  line_run.taken = 0;
  line_run.newlines = 0;
  line_run.end = RunEnd::PLAIN;
  line_run.event_count = 0;
  const std::size_t last = last_newline(bytes);
  if (last == bytes.npos) return;
  Walk walk{.bytes = bytes.substr(0, last + 1),
            .last_end = line_limit - 2,
            .code_limit = line_limit - 2,
            .events = line_run.events,
            .events_end = line_run.events + RUN_EVENTS};
  if (walk_blocks<masks_of>(walk)) {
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

// The masks of count blocks from bytes on, for the tests and the benchmark.
template <BlockMasks (*masks_of)(const char*)>
[[gnu::always_inline]] inline void find_masks_with(const char* bytes,
                                                   std::size_t count,
                                                   BlockMasks* masks) {
  for (std::size_t i = 0; i < count; ++i) {
    masks[i] = masks_of(bytes + BLOCK_BYTES * i);
  }
}

}  // namespace tagwrt::line_walk

#endif  // TAGWRT_TRANSLATE_FAST_LINE_WALK_H_
