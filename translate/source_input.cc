// The stream's own buffer can only be looked into where the C library shows
// its layout; the GNU C library does, in the fields of FILE. Elsewhere the
// bytes come one at a time through getc, which is slower and gives the
// same result.
#include "translate/source_input.h"

#include <cstdio>

#include "translate/output.h"

namespace tagwrt {
namespace {

#if defined(__GLIBC__)

std::string_view buffered(TranslationContext& context) {
  std::FILE* stream = context.source;
  return {stream->_IO_read_ptr,
          static_cast<std::size_t>(stream->_IO_read_end - stream->_IO_read_ptr)};
}

// getc makes the stream read its next buffer and takes the first byte of
// it; ungetc of that same byte only steps back over it.
std::string_view refill(TranslationContext& context, int first) {
  std::ungetc(first, context.source);
  return buffered(context);
}

void take(TranslationContext& context, std::size_t count) {
  context.source->_IO_read_ptr += count;
}

#else

std::string_view buffered(TranslationContext& context) {
  if (!context.input_byte_held) return {};
  return {&context.input_byte, 1};
}

std::string_view refill(TranslationContext& context, int first) {
  context.input_byte = static_cast<char>(first);
  context.input_byte_held = true;
  return buffered(context);
}

void take(TranslationContext& context, std::size_t count) {
  if (count > 0) context.input_byte_held = false;
}

#endif

}  // namespace

std::string_view source_bytes(TranslationContext& context, std::uint32_t line) {
  std::string_view bytes = buffered(context);
  if (!bytes.empty() || context.flags & AT_EOF) return bytes;
  // Standard input may be a terminal or a pipe that makes the read wait:
  // what is done so far goes out first. A file only waits for the disk.
  if (context.source == stdin) flush_output(context);
  const int first = std::getc(context.source);
  if (first == EOF) {
    if (std::ferror(context.source)) {
      report_line_error(context, "Read error", line);
    }
    context.flags |= AT_EOF;
    return {};
  }
  return refill(context, first);
}

void take_source_bytes(TranslationContext& context, std::size_t count) {
  take(context, count);
}

}  // namespace tagwrt
