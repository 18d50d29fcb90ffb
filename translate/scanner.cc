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
// That is the general way, one line at a time. Most lines take a faster
// one (line_runs.h): whole lines where the stream has them buffered, looked
// at 64 bytes at a time. Both ways give the same bytes: the tests hold them
// against a plain character-at-a-time scanner.
#include "translate/scanner.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "translate/background_write.h"
#include "translate/byte_search.h"
#include "translate/labels.h"
#include "translate/line_runs.h"
#include "translate/output.h"
#include "translate/source_input.h"

namespace tagwrt {
namespace {

// Collects the code part of the next line into the line buffer.
std::string_view collect_line(TranslationContext& context) {
  const std::uint32_t line = context.line_number + 1;
  char* const collected = context.line.data();
  std::size_t n = 0;
  context.flags &= ~(LINE_ENDED | SKIP_LINE);
  while (n < LINE_LIMIT) {
    const std::string_view bytes = source_bytes(context, line);
    if (bytes.empty()) break;
    const std::size_t limit = std::min(bytes.size(), LINE_LIMIT - n);
    const std::size_t k = find_line_stop(bytes.substr(0, limit));
    std::memcpy(collected + n, bytes.data(), k);
    n += k;
    take_source_bytes(context, k);
    if (k == limit) continue;
    const auto ch = static_cast<unsigned char>(bytes[k]);
    take_source_bytes(context, 1);
    if (ch >= 0x80) {
      report_line_error(context, "Invalid character", line);
      context.flags |= SKIP_LINE;
      break;
    }
    if (ch == ';' && n > 0 && collected[n - 1] == '\\') {
      collected[n - 1] = ';';
      continue;
    }
    collected[n++] = static_cast<char>(ch);
    if (ch == '\n') context.flags |= LINE_ENDED;
    break;
  }
  return {collected, n};
}

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// Replaces the markers of text: writes what stands before each one, then
// its label. Returns how far text is written; the caller writes the rest.
std::size_t replace_markers(TranslationContext& context,
                            std::string_view text) {
  std::size_t written = 0;
  std::size_t search = 0;  // where the next marker may stand
  while (search + 1 < text.size()) {
    const std::size_t p =
        search + find_marker_char(text.substr(search, text.size() - 1 - search));
    if (p + 1 >= text.size()) break;
    if (!is_digit(text[p + 1])) {
      search = p + 1;
      continue;
    }
    if (p > 0 && text[p - 1] == '\\') {
      // Only the backslash goes: the marker is written with what follows.
      emit_text(context, text.substr(written, p - 1 - written));
      written = p;
    } else {
      emit_text(context, text.substr(written, p - written));
      apply_marker(context, text[p], text[p + 1] - '0');
      written = p + 2;
    }
    search = p + 3;
  }
  return written;
}

void rewrite_line(TranslationContext& context, std::string_view line) {
  if (line.starts_with("^!")) {
    close_label_scope(context);
    emit_text(context, line.substr(2));
    return;
  }
  emit_text(context, line.substr(replace_markers(context, line)));
}

// Copies what the collection left of the source line, unexamined.
void copy_rest_of_line(TranslationContext& context) {
  while (!(context.flags & AT_EOF)) {
    const std::string_view bytes = source_bytes(context, context.line_number);
    const std::size_t newline = find_newline(bytes);
    const std::size_t count = std::min(newline + 1, bytes.size());
    emit_text(context, bytes.substr(0, count));
    take_source_bytes(context, count);
    if (newline < bytes.size()) return;
  }
}

void handle_line(TranslationContext& context) {
  const std::string_view line = collect_line(context);
  ++context.line_number;
  if (line.size() == LINE_LIMIT) {
    report_line_error(context, "Line too long", context.line_number);
  } else if (!(context.flags & SKIP_LINE)) {
    rewrite_line(context, line);
  }
  if (!(context.flags & LINE_ENDED)) copy_rest_of_line(context);
}

}  // namespace

void start_file(TranslationContext& context) {
  context.slots = {};
  context.line_number = 0;
  context.error_count = 0;
  context.flags &= HEX_LABELS;
  context.output_used = 0;
  context.input_byte_held = false;
}

void close_streams(TranslationContext& context) {
  flush_output(context);
  end_background_write(context);
  if (context.source != stdin) std::fclose(context.source);
  context.source = nullptr;
  // Standard output stays open, but what was written to it must have arrived.
  std::FILE* destination = context.destination;
  context.destination = nullptr;
  const bool failed = destination == stdout ? std::fflush(destination) != 0
                                            : std::fclose(destination) != 0;
  if (failed) report_write_error();
}

std::uint32_t translate_file(TranslationContext& context) {
  start_file(context);
  while (!(context.flags & AT_EOF)) {
    if (!take_line_run(context)) handle_line(context);
  }
  close_streams(context);
  // After the close: promises never kept stop no output of a finished file.
  close_label_scope(context);
  return context.error_count;
}

}  // namespace tagwrt
