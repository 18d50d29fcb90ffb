// Writing to the destination and reporting errors of the source.
//
// Translated text goes to the destination's sink (io/sink.h), which hands
// it to the stream in long runs. Everything gathered reaches the stream
// before standard input or a pipe may make the reading wait (so that a
// terminal shows each line as it is done), before the first diagnostic of
// a file (so that on a shared standard output the diagnostics follow the
// text written before them), and when the file ends.
#ifndef TAGWRT_TRANSLATE_OUTPUT_H_
#define TAGWRT_TRANSLATE_OUTPUT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "io/sink.h"
#include "translate/context.h"

namespace tagwrt {

// "Output file write error!  Aborting..." and status 1.
[[noreturn]] void report_write_error();

// Writes a run of characters to the destination unless NO_OUTPUT. Inline:
// it runs for nearly every piece of every line.
inline void emit_text(TranslationContext& context, std::string_view text) {
  if (context.flags & NO_OUTPUT) return;
  if (!sink_put(*context.destination, text)) report_write_error();
}

// Writes ch to the destination unless NO_OUTPUT.
inline void emit_char(TranslationContext& context, char ch) {
  emit_text(context, std::string_view(&ch, 1));
}

// Writes prefix and value ("%s%02u", or "%s%04X" with HEX_LABELS) unless
// NO_OUTPUT.
void emit_label(TranslationContext& context, std::uint16_t value);

// The name emit_label writes for value.
std::string label_name(std::string_view prefix, std::uint16_t value, bool hex);

// Hands all gathered text to the destination stream and waits until it
// is there; a failed write is fatal.
void flush_output(TranslationContext& context);

// Where a diagnostic points, for the notes: the bytes of its line it is
// about (the whole line unless given), and for a label not found the
// scope close it owes to (NotedDiagnostic::scope_closed).
struct DiagnosticPlace {
  std::uint32_t column = WHOLE_LINE;
  std::uint32_t length = 0;
  LineNumber scope_closed = 0;
};

// Writes "name(line): message" to the diagnostics stream, after one newline
// for the first diagnostic of the file, and counts the error; where notes
// are kept, notes it at place.
void report_line_error(TranslationContext& context, std::string_view message,
                       LineNumber line, const DiagnosticPlace& place = {});

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_OUTPUT_H_
