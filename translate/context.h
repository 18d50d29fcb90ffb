// The one record a run works on: the streams of the file being translated,
// the run-wide settings (counter, prefix, HEX_LABELS) and the per-file state
// (line number, error count, label slots, the other flags).
#ifndef TAGWRT_TRANSLATE_CONTEXT_H_
#define TAGWRT_TRANSLATE_CONTEXT_H_

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace tagwrt {

// At most this many characters of a line are collected before it is refused.
inline constexpr std::size_t LINE_LIMIT = 512;
inline constexpr int DIGIT_COUNT = 10;
// Translated text is gathered here and handed to the destination in runs.
// Long runs keep the small writes of the destination stream's own buffer
// few: ext4 writes out a rewritten file at its close much faster after
// 256 KiB runs than after 64 KiB ones, and a larger buffer no longer fits
// the processor's cache.
inline constexpr std::size_t OUTPUT_BUFFER_SIZE = 262144;

// Flag bits of TranslationContext::flags.
inline constexpr std::uint8_t LINE_ENDED = 0x01;  // collection ended at a newline
inline constexpr std::uint8_t AT_EOF = 0x02;      // the source reported its end
inline constexpr std::uint8_t ERROR_SEEN = 0x04;  // destination output has stopped
inline constexpr std::uint8_t SKIP_LINE = 0x08;   // the line held an invalid byte
inline constexpr std::uint8_t HEX_LABELS = 0x10;  // labels in hexadecimal
// The file's destination is written at once, without the writer thread.
inline constexpr std::uint8_t WRITE_AT_ONCE = 0x20;

struct BackgroundWrite;  // background_write.cc

// A word of 0 means "nothing": label numbers and line numbers start at 1.
struct LabelSlot {
  std::uint16_t back_value = 0;     // number of the nearest definition above
  std::uint16_t forward_value = 0;  // number promised to the next definition
  std::uint32_t forward_line = 0;   // line of the first forward reference
};

struct TranslationContext {
  std::FILE* source = nullptr;
  std::FILE* destination = nullptr;
  std::string_view source_name;  // as given on the command line; "." for stdin
  std::uint16_t label_counter = 1;  // the next fresh label number; 0 = used up
  std::uint32_t line_number = 0;    // the line being handled, from 1
  std::array<char, LINE_LIMIT> line{};  // the collected characters of a line
  std::string prefix = "?";
  std::uint32_t error_count = 0;  // errors reported for the current file
  std::array<LabelSlot, DIGIT_COUNT> slots{};
  std::uint8_t flags = 0;
  // Where line diagnostics go; standard output except in tests and fuzzing.
  std::FILE* diagnostics = stdout;
  // Translated text not yet written. Not cleared: nothing is read from it
  // that was not written, and pages that are never written cost no memory.
  std::array<char, OUTPUT_BUFFER_SIZE> output;
  std::size_t output_used = 0;
  // Where the stream's buffer cannot be looked into: the byte on hand.
  char input_byte = 0;
  bool input_byte_held = false;
  // The state of the thread that writes the output, made when first needed.
  BackgroundWrite* background = nullptr;
};

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_CONTEXT_H_
