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
// one (take_simple_lines): the source is read in runs (source_input.h),
// and a line that lies whole in what the stream has buffered, ends its code
// part within the limit and holds no invalid byte is handled where it lies,
// found by masks of 64 bytes at a time; the text between its markers goes
// to the destination in long runs. Both ways give the same bytes: the
// tests hold them against a plain character-at-a-time scanner.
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

// A ";" with a backslash right before it, within bytes.
bool is_escaped_semicolon(std::string_view bytes, std::size_t at) {
  return bytes[at] == ';' && at > 0 && bytes[at - 1] == '\\';
}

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

// Where the marker characters of a code part stand, when the masks of the
// fast way already tell: bit i for text[base + i].
struct KnownMarkers {
  bool known = false;
  std::size_t base = 0;
  std::uint64_t bits = 0;
};

// The first marker character of text[search, end - 1), or end - 1.
std::size_t next_marker_char(std::string_view text, std::size_t search,
                             const KnownMarkers& markers) {
  const std::size_t last = text.size() - 1;
  if (!markers.known) {
    return search + find_marker_char(text.substr(search, last - search));
  }
  const std::size_t offset = search - markers.base;
  const std::uint64_t rest = offset < 64 ? markers.bits >> offset : 0;
  return rest == 0 ? last : std::min(last, search + std::countr_zero(rest));
}

// Replaces the markers of text[from, end): writes what stands before each
// one, from text[written] on, then its label. Returns how far text is
// written; the caller writes the rest. A marker at `from` has nothing
// before it that could escape it.
std::size_t replace_markers(TranslationContext& context, std::string_view text,
                            std::size_t from, std::size_t written,
                            const KnownMarkers& markers = {}) {
  std::size_t search = from;  // where the next marker may stand
  while (search + 1 < text.size()) {
    const std::size_t p = next_marker_char(text, search, markers);
    if (p + 1 >= text.size()) break;
    if (!is_digit(text[p + 1])) {
      search = p + 1;
      continue;
    }
    if (p > from && text[p - 1] == '\\') {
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
  emit_text(context, line.substr(replace_markers(context, line, 0, 0)));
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

// Rewrites the code part text[from, end) as it stands in the source,
// escaped semicolons and all, writing from text[written] on; returns how
// far text is written. A marker's window never reaches across a backslash
// and its ";", so the pieces between them are scanned one by one.
std::size_t rewrite_code(TranslationContext& context, std::string_view text,
                         std::size_t from, std::size_t written,
                         bool has_escape, const KnownMarkers& markers) {
  for (std::size_t escape;
       has_escape && (escape = text.find("\\;", from)) != text.npos;
       from = escape + 2) {
    written = replace_markers(context, text.substr(0, escape), from, written,
                              markers);
    emit_text(context, text.substr(written, escape - written));
    written = escape + 1;  // the ";" is written with what follows
  }
  return replace_markers(context, text, from, written, markers);
}

// What the fast path needs to know of a line at the start of the bytes
// on hand. A simple line lies there whole, its newline included; its code
// part ends in a newline or an unescaped ";", fits the limit and holds no
// invalid byte. Every other line goes the general way, one at a time.
struct LineShape {
  std::size_t length = 0;   // the whole line; 0 when it is not simple
  std::size_t code = 0;     // the code part, its newline or ";" included
  bool has_marker = false;  // a marker character stands in the code part
  bool markers_known = false;      // the masks tell where: marker_bits
  std::uint64_t marker_bits = 0;   // bit i for the line's byte i
  std::uint64_t escapes = 0;  // the ";" of each escaped one, likewise
};

// Measures the line with searches that go as far as they must.
LineShape measure_line(std::string_view bytes) {
  // The character that ends the code part counts: at most LINE_LIMIT - 1
  // may stand before it.
  const auto [stop, has_marker] =
      find_code_stop(bytes.substr(0, LINE_LIMIT - 1));
  if (stop >= std::min(bytes.size(), LINE_LIMIT - 1)) return {};
  if (bytes[stop] == '\n') return {stop + 1, stop + 1, has_marker};
  // Left: a ";" or an invalid byte; only an unescaped ";" ends it simply.
  if (bytes[stop] != ';' || is_escaped_semicolon(bytes, stop)) return {};
  const std::size_t newline = stop + 1 + find_newline(bytes.substr(stop + 1));
  if (newline == bytes.size()) return {};
  return {newline + 1, stop + 1, has_marker};
}

// The same from masks of the bytes, without a branch on what the line
// holds; false when the line may go on past what the masks describe.
// Short lines may hold escaped semicolons: they stay far from the limit.
[[gnu::always_inline]] inline bool shape_from_masks(const LineMasks& masks,
                                                    std::string_view bytes,
                                                    LineShape& shape) {
  std::uint64_t stops = masks.stop;
  std::uint64_t escapes = 0;
  for (;; stops &= stops - 1) {
    if (stops == 0) return false;
    const int at = std::countr_zero(stops);
    if (!is_escaped_semicolon(bytes, at)) break;
    escapes |= std::uint64_t{1} << at;
  }
  const int stop = std::countr_zero(stops);
  const std::uint64_t before_stop = (stops & (~stops + 1)) - 1;
  if (static_cast<unsigned char>(bytes[stop]) >= 0x80) {
    shape = LineShape{};
    return true;
  }
  const std::uint64_t ends = masks.newline & ~before_stop;
  if (ends == 0) return false;
  shape.length = static_cast<std::size_t>(std::countr_zero(ends)) + 1;
  shape.code = static_cast<std::size_t>(stop) + 1;
  shape.marker_bits = masks.marker & before_stop;
  shape.has_marker = shape.marker_bits != 0;
  shape.markers_known = true;
  shape.escapes = escapes;
  return true;
}

// The shape of the line at the start of bytes. masks describe the first
// `known` bytes and are moved on past the line; they are recomputed when
// they do not reach far enough, and the line is measured the long way when
// it is longer still.
[[gnu::always_inline]] inline void next_line_shape(std::string_view bytes,
                                                   LineMasks& masks,
                                                   std::size_t& known,
                                                   LineShape& shape) {
  bool decided = known > 0 && shape_from_masks(masks, bytes, shape);
  if (!decided && known < LINE_MASK_BYTES && bytes.size() >= LINE_MASK_BYTES) {
    masks = line_masks(bytes.data());
    known = LINE_MASK_BYTES;
    decided = shape_from_masks(masks, bytes, shape);
  }
  if (!decided) {
    known = 0;
    shape = measure_line(bytes);
    return;
  }
  if (shape.length < known) {
    drop_bytes(masks, static_cast<int>(shape.length));
    known -= shape.length;
  } else {
    known = 0;
  }
}

// Takes the simple lines at the start of what the source has on hand. The
// text between markers is written in long runs, straight from the
// stream's buffer; returns false when the next line is not simple.
bool take_simple_lines(TranslationContext& context) {
  const std::string_view bytes = source_bytes(context, context.line_number + 1);
  if (bytes.empty()) return true;  // the end of the source
  LineMasks masks;
  std::size_t known = 0;    // how many bytes from `taken` on masks describe
  std::size_t taken = 0;    // bytes[0, taken) are whole lines handled
  std::size_t written = 0;  // bytes[0, written) are written
  LineShape shape;
  for (;;) {
    const std::string_view line = bytes.substr(taken);
    next_line_shape(line, masks, known, shape);
    if (shape.length == 0 || (shape.has_marker && line.starts_with("^!"))) {
      break;
    }
    ++context.line_number;
    if (shape.has_marker) {
      written = rewrite_code(
          context, bytes.substr(0, taken + shape.code), taken, written,
          shape.escapes != 0,
          KnownMarkers{shape.markers_known, taken, shape.marker_bits});
    } else {
      // Only the backslash of an escaped ";" goes.
      for (std::uint64_t rest = shape.escapes; rest != 0; rest &= rest - 1) {
        const std::size_t semicolon = taken + std::countr_zero(rest);
        emit_text(context, bytes.substr(written, semicolon - 1 - written));
        written = semicolon;
      }
    }
    taken += shape.length;
  }
  emit_text(context, bytes.substr(written, taken - written));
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
    if (!take_simple_lines(context)) handle_line(context);
  }
  close_streams(context);
  // After the close: promises never kept stop no output of a finished file.
  close_label_scope(context);
  return context.error_count;
}

}  // namespace tagwrt
