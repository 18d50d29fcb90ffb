// The one record a run works on: where the file being translated comes
// from and goes to, the run-wide settings (counter, prefix, HEX_LABELS) and
// the per-file state (line number, error count, label slots, the other
// flags).
#ifndef TAGWRT_TRANSLATE_CONTEXT_H_
#define TAGWRT_TRANSLATE_CONTEXT_H_

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "translate/notes.h"

namespace tagwrt {

struct SourceWindow;  // io/source_window.h
struct Sink;          // io/sink.h

// At most this many characters of a line are collected before it is refused.
inline constexpr std::size_t LINE_LIMIT = 512;
inline constexpr int DIGIT_COUNT = 10;

// Wide enough that no source can make them wrap: a wrapped line number
// would read as 0, "no promise", and a wrapped count as "No errors".
using LineNumber = std::uint64_t;
using ErrorCount = std::uint64_t;

// Flag bits of TranslationContext::flags.
inline constexpr std::uint8_t LINE_ENDED =
    0x01;                                     // collection ended at a newline
inline constexpr std::uint8_t AT_EOF = 0x02;  // the source reported its end
inline constexpr std::uint8_t ERROR_SEEN =
    0x04;  // destination output has stopped
inline constexpr std::uint8_t SKIP_LINE =
    0x08;  // the line held an invalid byte
inline constexpr std::uint8_t HEX_LABELS = 0x10;  // labels in hexadecimal
// Nothing is written, from the start of each file: its notes alone are
// wanted. Kept from file to file, as HEX_LABELS.
inline constexpr std::uint8_t NOTES_ONLY = 0x20;
// What stops the output of a file.
inline constexpr std::uint8_t NO_OUTPUT = ERROR_SEEN | NOTES_ONLY;

// A word of 0 means "nothing": label numbers and line numbers start at 1.
struct LabelSlot {
  std::uint16_t back_value = 0;      // number of the nearest definition above
  std::uint16_t forward_value = 0;   // number promised to the next definition
  std::uint32_t forward_column = 0;  // of that reference, where notes are kept
  LineNumber forward_line = 0;       // line of the first forward reference
};

struct TranslationContext {
  SourceWindow* source = nullptr;  // the file being read, set by the driver
  Sink* destination = nullptr;     // where its translation goes
  std::string_view source_name;  // as given on the command line; "." for stdin
  std::uint16_t label_counter = 1;  // the next fresh label number; 0 = used up
  LineNumber line_number = 0;       // the line being handled, from 1
  std::array<char, LINE_LIMIT> line{};  // the collected characters of a line
  std::string prefix = "?";
  ErrorCount error_count = 0;  // errors reported for the current file
  std::array<LabelSlot, DIGIT_COUNT> slots{};
  LineNumber scope_line = 0;  // of the last "^!" of the file; 0: none yet
  std::uint8_t flags = 0;
  // Where line diagnostics go; standard output except in tests and fuzzing,
  // nullptr where they are only noted.
  std::FILE* diagnostics = stdout;
  // The diagnostics stream may refuse a write for want of room (it was
  // made non-blocking): its diagnostics are then waited for. Told anew at
  // the first diagnostic of each file.
  bool diagnostics_wait = false;
  // Where markers and diagnostics are noted, when a caller asks (the
  // language server); nullptr for a plain translation.
  TranslationNotes* notes = nullptr;
};

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_CONTEXT_H_
