// Runs translate_file on text held in memory, for the unit tests and the
// fuzzers: the source is a file with that text, the destination a memory
// stream or a regular file.
#ifndef TAGWRT_TESTS_SUPPORT_TRANSLATE_FIXTURE_H_
#define TAGWRT_TESTS_SUPPORT_TRANSLATE_FIXTURE_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "io/source_window.h"
#include "translate/context.h"
#include "translate/scanner.h"

namespace tagwrt {

struct Translation {
  std::string destination;
  std::string diagnostics;
  ErrorCount errors = 0;
  TranslationNotes notes;  // where Setup::notes asks for them
};

struct Setup {
  ScanWay way = ScanWay::FAST;
  std::size_t fill_size = WINDOW_SIZE;  // the most one read takes
  // A regular file gets full runs from the writer thread; a memory stream
  // is written at once.
  bool to_file = false;
  bool notes = false;  // the translation notes markers and diagnostics
};

// A stream that reads text from a file of its own; it is gone once closed.
std::FILE* file_with(std::string_view text);

// Translates source as the file "t.src" with the run-wide settings that
// context holds; context keeps the advanced counter.
Translation translate_text(TranslationContext& context, std::string_view source,
                           const Setup& setup = {});

// The same with a fresh context: prefix "?", counter 1, decimal labels.
Translation translate_text(std::string_view source);

// The diagnostic "t.src(line): message" of such a translation, after the
// separating newline when it is the first.
std::string diagnostic(LineNumber line, std::string_view message,
                       bool first = false);

}  // namespace tagwrt

#endif  // TAGWRT_TESTS_SUPPORT_TRANSLATE_FIXTURE_H_
