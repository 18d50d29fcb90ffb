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
// For speed the source is read in runs (source_input.h): a code part that
// lies whole in the stream's buffer is looked at where it lies; one that
// spans two reads, or holds an escaped semicolon, is copied into the line
// buffer first.
#include "translate/scanner.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "translate/byte_search.h"
#include "translate/labels.h"
#include "translate/line_masks.h"
#include "translate/output.h"
#include "translate/source_input.h"

namespace tagwrt {
namespace {

void start_file(TranslationContext& context) {
  context.slots = {};
  context.line_number = 0;
  context.error_count = 0;
  context.flags &= HEX_LABELS;
  context.output_used = 0;
  context.input_byte_held = false;
}

bool is_unescaped_semicolon(std::string_view bytes, std::size_t at) {
  return bytes[at] == ';' && (at == 0 || bytes[at - 1] != '\\');
}

// The code part of the next line, where it lies in the source's buffer or
// copied into the line buffer.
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
    if (n == 0 && k < limit &&
        (bytes[k] == '\n' || is_unescaped_semicolon(bytes, k))) {
      take_source_bytes(context, k + 1);
      if (bytes[k] == '\n') context.flags |= LINE_ENDED;
      return bytes.substr(0, k + 1);
    }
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

void apply_marker(TranslationContext& context, char marker, int digit) {
  switch (marker) {
  case '^':
    define_label(context, digit);
    break;
  case '<':
    refer_back(context, digit);
    break;
  default:
    refer_forward(context, digit);
    break;
  }
}

void scan_markers(TranslationContext& context, std::string_view line) {
  std::size_t written = 0;  // line[0, written) is done
  std::size_t search = 0;   // where the next marker may stand
  while (search + 1 < line.size()) {
    const std::size_t p =
        search + find_marker_char(line.substr(search, line.size() - 1 - search));
    if (p + 1 >= line.size()) break;
    if (!is_digit(line[p + 1])) {
      search = p + 1;
      continue;
    }
    if (p > 0 && line[p - 1] == '\\') {
      emit_text(context, line.substr(written, p - 1 - written));
      emit_text(context, line.substr(p, 2));
    } else {
      emit_text(context, line.substr(written, p - written));
      apply_marker(context, line[p], line[p + 1] - '0');
    }
    written = p + 2;
    search = p + 3;
  }
  emit_text(context, line.substr(written));
}

void rewrite_line(TranslationContext& context, std::string_view line) {
  if (line.starts_with("^!")) {
    close_label_scope(context);
    emit_text(context, line.substr(2));
    return;
  }
  scan_markers(context, line);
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

// The length of the line at the start of bytes if it is plain: its code
// part has no marker character, no escaped semicolon, no invalid byte,
// fits the limit, and the whole line, its newline included, is on hand.
// Such a line is written as it stands. 0 for any other line.
std::size_t plain_line_length(std::string_view bytes) {
  // The character that ends the code part counts: at most LINE_LIMIT - 1
  // may stand before it.
  const auto [stop, has_marker] =
      find_code_stop(bytes.substr(0, LINE_LIMIT - 1));
  if (has_marker || stop >= std::min(bytes.size(), LINE_LIMIT - 1)) return 0;
  if (bytes[stop] == '\n') return stop + 1;
  if (!is_unescaped_semicolon(bytes, stop)) return 0;
  const std::size_t newline = find_newline(bytes.substr(stop + 1));
  return newline == bytes.size() - stop - 1 ? 0 : stop + 1 + newline + 1;
}

// The same for a line that lies within the bytes that masks describe,
// the common case, decided without a branch on what the line holds.
// SIZE_MAX when the line may go on past them.
inline std::size_t short_line_length(const LineMasks& masks,
                                     std::string_view bytes) {
  const std::uint64_t stops = masks.newline | masks.semicolon | masks.high;
  const std::uint64_t stop_bit = stops & (~stops + 1);
  const std::uint64_t ends = masks.newline & ~(stop_bit - 1);
  if (stops == 0 || ends == 0) return SIZE_MAX;
  const int stop = std::countr_zero(stops);
  const bool escaped = (stop_bit & masks.semicolon) != 0 && stop > 0 &&
                       bytes[stop - 1] == '\\';
  const bool plain =
      ((masks.marker & (stop_bit - 1)) | (stop_bit & masks.high)) == 0;
  return plain && !escaped ? std::countr_zero(ends) + 1 : 0;
}

// The length of the plain line at the start of bytes, or 0. masks describe
// the first `known` bytes; they are recomputed when they do not reach far
// enough, and the line is measured the long way when it is longer still.
inline std::size_t next_plain_line(std::string_view bytes, LineMasks& masks,
                            std::size_t& known) {
  std::size_t length = known > 0 ? short_line_length(masks, bytes) : SIZE_MAX;
  if (length == SIZE_MAX && known < LINE_MASK_BYTES &&
      bytes.size() >= LINE_MASK_BYTES) {
    masks = line_masks(bytes.data());
    known = LINE_MASK_BYTES;
    length = short_line_length(masks, bytes);
  }
  if (length == SIZE_MAX) {
    known = 0;
    return plain_line_length(bytes);
  }
  if (length < known) {
    drop_bytes(masks, static_cast<int>(length));
    known -= length;
  } else {
    known = 0;
  }
  return length;
}

// Takes the plain lines at the start of what the source has on hand, all
// written at once; returns false when the next line is not plain.
bool take_plain_lines(TranslationContext& context) {
  const std::string_view bytes = source_bytes(context, context.line_number + 1);
  if (bytes.empty()) return true;  // the end of the source
  LineMasks masks;
  std::size_t known = 0;  // how many bytes from `taken` on masks describe
  std::size_t taken = 0;
  while (const std::size_t length =
             next_plain_line(bytes.substr(taken), masks, known)) {
    taken += length;
    ++context.line_number;
  }
  emit_text(context, bytes.substr(0, taken));
  take_source_bytes(context, taken);
  return taken > 0;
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

void close_streams(TranslationContext& context) {
  flush_output(context);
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
    if (!take_plain_lines(context)) handle_line(context);
  }
  close_streams(context);
  // After the close: promises never kept stop no output of a finished file.
  close_label_scope(context);
  return context.error_count;
}

}  // namespace tagwrt
