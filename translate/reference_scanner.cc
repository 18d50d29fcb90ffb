// The scanner as first written: one getc per character, the collected
// characters always copied into the line buffer, one emit_char per
// character. It is kept as the reference that the fast scanner is tested
// against (unit tests, fuzzing); it is not part of the tool.
#include "translate/reference_scanner.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "translate/labels.h"
#include "translate/output.h"
#include "translate/scanner.h"

namespace tagwrt {
namespace {

// Next byte of the source, or EOF at its end. A failing read is reported
// against the given line and then taken as the end.
int read_char(TranslationContext& context, std::uint32_t line) {
  int ch = std::getc(context.source);
  if (ch == EOF) {
    if (std::ferror(context.source)) {
      report_line_error(context, "Read error", line);
    }
    context.flags |= AT_EOF;
  }
  return ch;
}

// Fills the line buffer with the code part of the next line; returns its
// length.
std::size_t collect_line(TranslationContext& context) {
  std::size_t n = 0;
  while (n < LINE_LIMIT) {
    context.flags &= ~(LINE_ENDED | SKIP_LINE);
    const int ch = read_char(context, context.line_number + 1);
    if (ch == EOF) break;
    if (ch >= 0x80) {
      report_line_error(context, "Invalid character", context.line_number + 1);
      context.flags |= SKIP_LINE;
      break;
    }
    if (ch == ';') {
      if (n > 0 && context.line[n - 1] == '\\') {
        context.line[n - 1] = ';';
        continue;
      }
      context.line[n++] = ';';
      break;
    }
    context.line[n++] = static_cast<char>(ch);
    if (ch == '\n') {
      context.flags |= LINE_ENDED;
      break;
    }
  }
  return n;
}

bool is_marker(char ch) { return ch == '^' || ch == '<' || ch == '>'; }
bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

void scan_markers(TranslationContext& context, std::string_view line) {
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
        apply_marker(context, marker, digit - '0');
      }
      j += 3;
    } else {
      if (j >= 0) emit_char(context, line[j]);
      j += 1;
    }
  }
  emit_text(context, line.substr(static_cast<std::size_t>(std::max<std::ptrdiff_t>(j, 0))));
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
    const int ch = read_char(context, context.line_number);
    if (ch == EOF) return;
    emit_char(context, static_cast<char>(ch));
    if (ch == '\n') return;
  }
}

void handle_line(TranslationContext& context) {
  const std::size_t n = collect_line(context);
  ++context.line_number;
  if (n == LINE_LIMIT) {
    report_line_error(context, "Line too long", context.line_number);
  } else if (!(context.flags & SKIP_LINE)) {
    rewrite_line(context, std::string_view(context.line.data(), n));
  }
  if (!(context.flags & LINE_ENDED)) copy_rest_of_line(context);
}

}  // namespace

std::uint32_t translate_file_by_char(TranslationContext& context) {
  start_file(context);
  while (!(context.flags & AT_EOF)) handle_line(context);
  close_streams(context);
  // After the close: promises never kept stop no output of a finished file.
  close_label_scope(context);
  return context.error_count;
}

}  // namespace tagwrt
