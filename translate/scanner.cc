// How a line is read.
//
// A line is taken in two steps. First its code part is collected: the
// characters up to and including the first newline or the first unescaped
// ";", whichever comes first. A backslash right before a ";" turns into that
// ";" and the collection goes on, so an escaped semicolon counts as one
// character. The collection also stops at the first byte of 0x80 or above
// (an error; the byte is not kept), at the end of the source, and once
// LINE_LIMIT characters are held, whatever the last one was.
//
// Then the collected characters are rewritten (markers replaced) unless the
// line was refused, and the rest of the source line, if the collection did
// not end at a newline, is copied unexamined: the comment after a ";", the
// rest of a refused line. Each pass therefore takes exactly one source line,
// which keeps line numbers true whatever the lines hold.
//
// Markers are seen through a window of three characters: the one before a
// possible marker (a backslash there makes it literal), the marker, and its
// digit. After a marker the window jumps past the digit, so the character
// right after a digit is never itself taken as a marker.
//
// That is the plain way, one character at a time, and every line may take
// it. Most lines take the fast way instead (fast/line_runs.h): it finds,
// for the whole lines on hand, where the markers and escapes stand, and
// this file acts on them and writes the text between them in long runs.
// Lines that break a rule (too long, an invalid byte in code, "^!") and the
// piece of a line at the end of what was read go the plain way.
#include "translate/scanner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "io/sink.h"
#include "io/source_window.h"
#include "translate/fast/line_runs.h"
#include "translate/labels.h"
#include "translate/messages.h"
#include "translate/output.h"

namespace tagwrt {
namespace {

// The bytes on hand, at least one; empty at the end of the source, which
// sets AT_EOF. A failing read is reported against line as "Read error" and
// taken as the end.
std::string_view source_bytes(TranslationContext& context, LineNumber line) {
  SourceWindow& window = *context.source;
  if (window.left != 0 || (context.flags & AT_EOF)) return window_bytes(window);
  // A terminal or a pipe may make the read wait: what is done so far goes
  // out first. A file only waits for the disk.
  if (window.may_wait) flush_output(context);
  switch (fill_window(window)) {
  case Fill::MORE:
    return window_bytes(window);
  case Fill::FAILED:
    report_line_error(context, READ_ERROR, line);
    break;
  case Fill::END:
    break;
  }
  context.flags |= AT_EOF;
  return {};
}

// The next byte of the source as an unsigned char, or EOF at its end.
int next_char(TranslationContext& context, LineNumber line) {
  const std::string_view bytes = source_bytes(context, line);
  if (bytes.empty()) return EOF;
  take_window_bytes(*context.source, 1);
  return static_cast<unsigned char>(bytes[0]);
}

// Where escaped semicolons were collected as one ";" each: a marker after
// one stands a byte further in the source than in the line buffer. Kept
// only where marker sites are asked for.
struct Collapsed {
  std::array<std::uint16_t, LINE_LIMIT> at;  // buffer positions, in order
  std::size_t count = 0;
};

// The source column of what stands at position in the line buffer.
std::uint32_t source_column(const Collapsed& collapsed, std::size_t position) {
  std::size_t shift = 0;
  while (shift < collapsed.count && collapsed.at[shift] < position) ++shift;
  return static_cast<std::uint32_t>(position + shift);
}

// Fills the line buffer with the code part of the next line; returns its
// length.
std::size_t collect_line(TranslationContext& context, Collapsed& collapsed) {
  const LineNumber line = context.line_number + 1;
  std::size_t n = 0;
  context.flags &= ~(LINE_ENDED | SKIP_LINE);
  while (n < LINE_LIMIT) {
    const int ch = next_char(context, line);
    if (ch == EOF) break;
    if (ch >= 0x80) {
      report_line_error(
          context, INVALID_CHARACTER, line,
          {.column = static_cast<std::uint32_t>(n + collapsed.count),
           .length = 1});
      context.flags |= SKIP_LINE;
      break;
    }
    if (ch == ';' && n > 0 && context.line[n - 1] == '\\') {
      context.line[n - 1] = ';';
      if (context.notes != nullptr) {
        collapsed.at[collapsed.count++] = static_cast<std::uint16_t>(n - 1);
      }
      continue;
    }
    context.line[n++] = static_cast<char>(ch);
    if (ch == '\n') context.flags |= LINE_ENDED;
    if (ch == '\n' || ch == ';') break;
  }
  return n;
}

bool is_marker(char ch) { return ch == '^' || ch == '<' || ch == '>'; }
bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// Notes where a marker stands in the source and the number it became.
void note_site(TranslationContext& context, std::uint64_t offset, char marker,
               int digit, std::uint16_t label) {
  context.notes->sites.push_back({static_cast<std::uint32_t>(offset), label,
                                  marker, static_cast<std::uint8_t>(digit)});
}

void replace_markers(TranslationContext& context, std::string_view line,
                     const Collapsed& collapsed, std::uint64_t line_start) {
  const auto n = static_cast<std::ptrdiff_t>(line.size());
  std::ptrdiff_t j = -1;  // the character before a possible marker
  while (j < n - 2) {
    const char marker = line[j + 1];
    const char digit = line[j + 2];
    if (is_digit(digit) && is_marker(marker)) {
      if (j >= 0 && line[j] == '\\') {
        emit_char(context, marker);
        emit_char(context, digit);
      } else {
        if (j >= 0) emit_char(context, line[j]);
        const int d = digit - '0';
        if (context.notes != nullptr) {
          const std::uint32_t column = source_column(collapsed, j + 1);
          note_site(context, line_start + column, marker, d,
                    apply_marker(context, marker, d, column));
        } else {
          apply_marker(context, marker, d);
        }
      }
      j += 3;
    } else {
      if (j >= 0) emit_char(context, line[j]);
      j += 1;
    }
  }
  emit_text(
      context,
      line.substr(static_cast<std::size_t>(std::max<std::ptrdiff_t>(j, 0))));
}

void rewrite_line(TranslationContext& context, std::string_view line,
                  const Collapsed& collapsed, std::uint64_t line_start) {
  if (line.starts_with("^!")) {
    close_label_scope(context, context.line_number);
    if (context.notes != nullptr) {
      context.notes->scope_closes.push_back(context.line_number);
    }
    emit_text(context, line.substr(2));
    return;
  }
  replace_markers(context, line, collapsed, line_start);
}

// Copies what the collection left of the source line, unexamined.
void copy_rest_of_line(TranslationContext& context) {
  while (!(context.flags & AT_EOF)) {
    const std::string_view bytes = source_bytes(context, context.line_number);
    if (bytes.empty()) return;  // the end of the source
    // memchr looks at many bytes at a time: a long comment, or the rest of
    // a line too long to translate, costs what finding its newline costs.
    const void* newline = std::memchr(bytes.data(), '\n', bytes.size());
    const bool ends = newline != nullptr;
    const std::size_t count =
        ends ? static_cast<std::size_t>(static_cast<const char*>(newline) -
                                        bytes.data()) +
                   1
             : bytes.size();
    emit_text(context, bytes.substr(0, count));
    take_window_bytes(*context.source, count);
    if (ends) return;
  }
}

// One line the plain way.
void handle_line(TranslationContext& context) {
  Collapsed collapsed;
  const SourceWindow& window = *context.source;
  const std::uint64_t line_start =
      context.notes != nullptr ? source_offset(window, window.next) : 0;
  const std::size_t n = collect_line(context, collapsed);
  ++context.line_number;
  if (n == LINE_LIMIT) {
    report_line_error(context, LINE_TOO_LONG, context.line_number);
  } else if (!(context.flags & SKIP_LINE)) {
    rewrite_line(context, std::string_view(context.line.data(), n), collapsed,
                 line_start);
  }
  if (!(context.flags & LINE_ENDED)) copy_rest_of_line(context);
}

// Writes the text up to each event from event i on straight into the
// sink's room, dropping the backslash of each escape, up to the next marker
// or the first piece that does not fit; returns that event. Most events of
// most lines are done here, with the position in registers.
std::size_t write_pieces(TranslationContext& context, std::string_view bytes,
                         const LineRun& run, std::size_t i,
                         std::size_t& written) {
  if (context.flags & NO_OUTPUT) return i;
  Sink& sink = *context.destination;
  SinkRoom room = sink_room(sink);
  const char* const from = bytes.data();
  std::size_t done = written;
  for (; i < run.event_count; ++i) {
    const std::size_t at = run.events[i].at;
    const std::size_t length = at - done;
    if (static_cast<std::size_t>(room.end - room.next) <
        std::max(length, SINK_SHORT)) {
      break;
    }
    if (length <= SINK_SHORT && done + SINK_SHORT <= bytes.size()) {
      copy_short(room.next, from + done);
    } else {
      std::memcpy(room.next, from + done, length);
    }
    room.next += length;
    if (from[at] != '\\') {  // a marker: its label comes next
      done = at;
      break;
    }
    done = at + 1;  // only the backslash goes
  }
  sink_commit(sink, room.next);
  written = done;
  return i;
}

// Writes the lines the fast way found, acting on their events, and takes
// them from the window.
void write_line_run(TranslationContext& context, std::string_view bytes,
                    const LineRun& run) {
  const LineNumber lines_before = context.line_number;
  std::size_t written = 0;
  // For the notes: where bytes stand in the source, and the start of the
  // line of the marker noted last, with the newlines before it.
  const std::uint64_t run_offset =
      context.notes != nullptr ? source_offset(*context.source, bytes.data())
                               : 0;
  std::size_t line_start = 0;
  std::uint32_t line_newlines = 0;
  for (std::size_t i = 0; i < run.event_count; ++i) {
    i = write_pieces(context, bytes, run, i, written);
    if (i == run.event_count) break;
    const RunEvent event = run.events[i];
    emit_text(context, bytes.substr(written, event.at - written));
    if (bytes[event.at] == '\\') {
      written = event.at + 1;
      continue;
    }
    context.line_number = lines_before + event.newlines + 1;
    const char marker = bytes[event.at];
    const int digit = bytes[event.at + 1] - '0';
    if (context.notes != nullptr) {
      // A marker on a later line than the last: its line starts after the
      // last newline between the two.
      if (event.newlines != line_newlines) {
        line_start +=
            bytes.substr(line_start, event.at - line_start).rfind('\n') + 1;
        line_newlines = event.newlines;
      }
      const auto column = static_cast<std::uint32_t>(event.at - line_start);
      note_site(context, run_offset + event.at, marker, digit,
                apply_marker(context, marker, digit, column));
    } else {
      apply_marker(context, marker, digit);
    }
    written = event.at + 2;
  }
  emit_text(context, bytes.substr(written, run.taken - written));
  take_window_bytes(*context.source, run.taken);
  context.line_number = lines_before + run.newlines;
}

// Takes the whole lines on hand the fast way, at the start of a line.
// False when the next line must go the plain way.
bool take_line_run(TranslationContext& context) {
  const std::string_view on_hand =
      source_bytes(context, context.line_number + 1);
  if (on_hand.empty()) return true;  // the end of the source
  LineRun run;
  find_line_run(on_hand, LINE_LIMIT, run);
  write_line_run(context, on_hand, run);
  return run.end != RunEnd::PLAIN;
}

// The start of a file: empty slots, line number and error count 0, the
// per-file flags cleared; counter, prefix, HEX_LABELS and NOTES_ONLY stay.
void start_file(TranslationContext& context) {
  context.slots = {};
  context.scope_line = 0;
  context.line_number = 0;
  context.error_count = 0;
  context.flags &= HEX_LABELS | NOTES_ONLY;
}

void close_streams(TranslationContext& context) {
  close_window(*context.source);
  if (!close_sink(*context.destination)) report_write_error();
}

}  // namespace

ErrorCount translate_file(TranslationContext& context, ScanWay way) {
  start_file(context);
  while (!(context.flags & AT_EOF)) {
    if (way == ScanWay::FAST && take_line_run(context)) continue;
    handle_line(context);
  }
  close_streams(context);
  // After the close: promises never kept stop no output of a finished file.
  close_label_scope(context, END_OF_SOURCE);
  return context.error_count;
}

}  // namespace tagwrt
