// Runs translate_file on text held in memory, for the unit tests.
#ifndef TAGWRT_TRANSLATE_TRANSLATE_FIXTURE_H_
#define TAGWRT_TRANSLATE_TRANSLATE_FIXTURE_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "translate/context.h"

namespace tagwrt {

struct Translation {
  std::string destination;
  std::string diagnostics;
  std::uint32_t errors = 0;
};

using Scanner = std::uint32_t (*)(TranslationContext&);

// A stream that reads text from memory; the text must outlive it.
std::FILE* memory_source(std::string_view text);

// Translates source as the file "t.src" with the run-wide settings that
// context holds; context keeps the advanced counter. The scanner may be
// another than translate_file, and the source stream may be given a buffer
// of its own size (0: the stream's default).
Translation translate_text(TranslationContext& context, std::string_view source,
                           Scanner scanner = nullptr,
                           std::size_t stream_buffer = 0);

// The same with a fresh context: prefix "?", counter 1, decimal labels.
Translation translate_text(std::string_view source);

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_TRANSLATE_FIXTURE_H_
