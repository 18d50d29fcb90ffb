#include "translate/output.h"

#include <array>
#include <cstdio>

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

}  // namespace

void report_write_error() { fatal("Output file write error!  Aborting...\n"); }

void flush_output(TranslationContext& context) {
  if (!sink_flush(*context.destination)) report_write_error();
}

void emit_label(TranslationContext& context, std::uint16_t value) {
  std::array<char, 8> digits;
  emit_text(context, context.prefix);
  emit_text(context, format_number(value, context.flags & HEX_LABELS, digits));
}

void report_line_error(TranslationContext& context, std::string_view message,
                       LineNumber line) {
  std::FILE* out = context.diagnostics;
  if (!(context.flags & ERROR_SEEN)) {
    flush_output(context);
    std::fputc('\n', out);
    context.flags |= ERROR_SEEN;
  }
  std::fwrite(context.source_name.data(), 1, context.source_name.size(), out);
  std::fprintf(out, "(%llu): ", static_cast<unsigned long long>(line));
  std::fwrite(message.data(), 1, message.size(), out);
  std::fputc('\n', out);
  ++context.error_count;
}

}  // namespace tagwrt
