// Reading the source in runs: the scanner looks at the bytes that the
// source stream has already buffered and takes as many as it uses, instead
// of asking for one character at a time.
#ifndef TAGWRT_TRANSLATE_SOURCE_INPUT_H_
#define TAGWRT_TRANSLATE_SOURCE_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "translate/context.h"

namespace tagwrt {

// The bytes on hand, at least one; empty at the end of the source, which
// sets AT_EOF. When nothing is on hand the stream reads more, and from
// standard input the gathered output is handed on first; a failing read is
// reported against line as "Read error" and taken as the end.
std::string_view source_bytes(TranslationContext& context, std::uint32_t line);

// Takes count bytes of those that source_bytes showed.
void take_source_bytes(TranslationContext& context, std::size_t count);

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_SOURCE_INPUT_H_
