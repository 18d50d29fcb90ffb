#include "translate/output.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "io/stream_io.h"
#include "translate/fatal.h"

namespace tagwrt {
namespace {

// A prefix shorter than this is copied whole, in one move.
constexpr std::size_t LABEL_COPY = 16;

// How many digits value takes: two decimal or four hexadecimal at least.
std::size_t digit_count(std::uint16_t value, bool hex) {
  if (hex) return 4;
  return value < 100 ? 2 : value < 1000 ? 3 : value < 10000 ? 4 : 5;
}

// Writes the digit_count digits of value backwards, ending before end, two
// decimal digits at a time.
void write_digits(std::uint16_t value, bool hex, char* end) {
  static constexpr char PAIRS[] =
      "0001020304050607080910111213141516171819"
      "2021222324252627282930313233343536373839"
      "4041424344454647484950515253545556575859"
      "6061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  unsigned rest = value;
  if (hex) {
    for (int i = 0; i < 4; ++i, rest >>= 4)
      *--end = "0123456789ABCDEF"[rest & 15];
    return;
  }
  std::size_t left = digit_count(value, false);
  for (; left >= 2; left -= 2, rest /= 100) {
    end -= 2;
    std::memcpy(end, PAIRS + 2 * (rest % 100), 2);
  }
  if (left == 1) *--end = static_cast<char>('0' + rest);
}

using Digits = std::array<char, 8>;

// The digits of value, made in digits.
std::string_view digits_of(std::uint16_t value, bool hex, Digits& digits) {
  char* const end = digits.data() + digits.size();
  write_digits(value, hex, end);
  const std::size_t count = digit_count(value, hex);
  return std::string_view(end - count, count);
}

}  // namespace

void report_write_error() { fatal("Output file write error!  Aborting...\n"); }

void flush_output(TranslationContext& context) {
  if (!sink_flush(*context.destination)) report_write_error();
}

void emit_label(TranslationContext& context, std::uint16_t value) {
  if (context.flags & NO_OUTPUT) return;
  const bool hex = context.flags & HEX_LABELS;
  const std::string_view prefix = context.prefix;
  Sink& sink = *context.destination;
  const SinkRoom room = sink_room(sink);
  // Most labels: a short prefix, copied as the 16 bytes its string holds
  // (its capacity says they are there), and the digits made in place.
  if (prefix.size() < LABEL_COPY &&
      context.prefix.capacity() >= LABEL_COPY - 1 &&
      static_cast<std::size_t>(room.end - room.next) >= LABEL_COPY + 8) {
    std::memcpy(room.next, prefix.data(), LABEL_COPY);
    char* const end = room.next + prefix.size() + digit_count(value, hex);
    write_digits(value, hex, end);
    sink_commit(sink, end);
    return;
  }
  Digits digits;
  emit_text(context, prefix);
  emit_text(context, digits_of(value, hex, digits));
}

std::string label_name(std::string_view prefix, std::uint16_t value, bool hex) {
  Digits digits;
  return std::string(prefix).append(digits_of(value, hex, digits));
}

namespace {

// Writes "name(line): message" and its newline, after a newline where
// first is set: through stdio, or where the stream may refuse a write,
// whole through write_all, which waits for the room that stdio would not.
void write_diagnostic(TranslationContext& context, bool first,
                      std::string_view message, LineNumber line) {
  std::FILE* out = context.diagnostics;
  char number[24];
  const int digits = std::snprintf(
      number, sizeof number, "(%llu): ", static_cast<unsigned long long>(line));
  const std::string_view parts[] = {
      first ? "\n" : "", context.source_name,
      std::string_view(number, static_cast<std::size_t>(digits)), message,
      "\n"};
  if (!context.diagnostics_wait) {
    for (std::string_view part : parts) {
      std::fwrite(part.data(), 1, part.size(), out);
    }
    return;
  }
  std::string text;
  for (std::string_view part : parts) text.append(part);
  write_all(out, text.data(), text.size());  // unchecked, as stdio's writes
}

}  // namespace

void report_line_error(TranslationContext& context, std::string_view message,
                       LineNumber line, const DiagnosticPlace& place) {
  std::FILE* out = context.diagnostics;
  const bool first = !(context.flags & ERROR_SEEN);
  if (first) {
    flush_output(context);
    context.diagnostics_wait = out != nullptr && may_refuse_writes(out);
    context.flags |= ERROR_SEEN;
  }
  if (out != nullptr) write_diagnostic(context, first, message, line);
  ++context.error_count;
  if (TranslationNotes* notes = context.notes) {
    if (notes->diagnostics.size() < notes->diagnostic_limit) {
      notes->diagnostics.push_back(
          {line, message, place.column, place.length, place.scope_closed});
    } else {
      ++notes->diagnostics_left_out;
    }
  }
}

}  // namespace tagwrt
