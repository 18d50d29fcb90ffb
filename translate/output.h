// Writing to the destination and reporting errors of the source.
#ifndef TAGWRT_TRANSLATE_OUTPUT_H_
#define TAGWRT_TRANSLATE_OUTPUT_H_

#include <cstdint>
#include <string_view>

#include "translate/context.h"

namespace tagwrt {

// Writes ch to the destination unless ERROR_SEEN; a failed write is fatal.
void emit_char(TranslationContext& context, char ch);

// Writes a run of characters, as emit_char would one by one.
void emit_text(TranslationContext& context, std::string_view text);

// Writes prefix and value ("%s%02u", or "%s%04X" with HEX_LABELS) unless
// ERROR_SEEN; a failed write is fatal.
void emit_label(TranslationContext& context, std::uint16_t value);

// Writes "name(line): message" to the diagnostics stream, after one newline
// for the first diagnostic of the file, and counts the error.
void report_line_error(TranslationContext& context, std::string_view message,
                       std::uint32_t line);

// "Output file write error!  Aborting..." and status 1.
[[noreturn]] void report_write_error();

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_OUTPUT_H_
