#include "translate/output.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "translate/background_write.h"
#include "translate/fatal.h"

namespace tagwrt {
namespace {

// Digits of value, zero-filled to two decimal or four hexadecimal places.
std::string_view format_number(std::uint16_t value, bool hex,
                               std::array<char, 8>& buffer) {
  const unsigned base = hex ? 16 : 10;
  const int min_digits = hex ? 4 : 2;
  int start = static_cast<int>(buffer.size());
  unsigned rest = value;
  do {
    buffer[--start] = "0123456789ABCDEF"[rest % base];
    rest /= base;
  } while (rest != 0 || static_cast<int>(buffer.size()) - start < min_digits);
  return {buffer.data() + start, buffer.size() - start};
}

void write_or_die(std::FILE* destination, std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), destination) != text.size()) {
    report_write_error();
  }
}

}  // namespace

void flush_output(TranslationContext& context) {
  finish_background_write(context);
  if (context.output_used == 0) return;
  write_or_die(context.destination,
               std::string_view(context.output.data(), context.output_used));
  context.output_used = 0;
}

void emit_long_text(TranslationContext& context, std::string_view text) {
  hand_on_output(context);
  if (text.size() >= OUTPUT_BUFFER_SIZE) {  // a long prefix, say
    flush_output(context);
    write_or_die(context.destination, text);
    return;
  }
  emit_text(context, text);
}

void emit_label(TranslationContext& context, std::uint16_t value) {
  std::array<char, 8> digits;
  emit_text(context, context.prefix);
  emit_text(context, format_number(value, context.flags & HEX_LABELS, digits));
}

void report_line_error(TranslationContext& context, std::string_view message,
                       std::uint32_t line) {
  std::FILE* out = context.diagnostics;
  if (!(context.flags & ERROR_SEEN)) {
    flush_output(context);
    std::fputc('\n', out);
    context.flags |= ERROR_SEEN;
  }
  std::fwrite(context.source_name.data(), 1, context.source_name.size(), out);
  std::fprintf(out, "(%u): ", static_cast<unsigned>(line));
  std::fwrite(message.data(), 1, message.size(), out);
  std::fputc('\n', out);
  ++context.error_count;
}

void report_write_error() { fatal("Output file write error!  Aborting...\n"); }

}  // namespace tagwrt
