/*
 * Runs a scanner over text held in memory and gathers what it writes and its error count. The
 * source is a read stream over the caller's text, both outputs are growing memory streams, and
 * their contents are copied into strings before the raw buffers are freed.
 */
#include "translate/translate_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "translate/scanner.h"

namespace tagwrt {

std::FILE* memory_source(std::string_view text) {
  // fmemopen may refuse a size of zero, so empty text gets an empty temporary file.
  std::FILE* file = text.empty() ? std::tmpfile()
                                 : fmemopen(const_cast<char*>(text.data()),
                                            text.size(), "r");
  if (file == nullptr) std::abort();
  return file;
}

Translation translate_text(TranslationContext& context,
                           std::string_view source, Scanner scanner,
                           std::size_t stream_buffer) {
  char* destination = nullptr;
  char* diagnostics = nullptr;
  std::size_t destination_size = 0;
  std::size_t diagnostics_size = 0;
  std::vector<char> buffer(stream_buffer);
  context.source = memory_source(source);
  // setvbuf has to come before the first read; size 0 skips it.
  if (!buffer.empty()) {
    std::setvbuf(context.source, buffer.data(), _IOFBF, buffer.size());
  }
  // The pointer and size become valid only on a flush or close, which for this stream is left to
  // the scanner.
  context.destination = open_memstream(&destination, &destination_size);
  context.diagnostics = open_memstream(&diagnostics, &diagnostics_size);
  context.source_name = "t.src";
  Translation result;
  result.errors = (scanner != nullptr ? scanner : translate_file)(context);
  std::fclose(context.diagnostics);
  // The caller's context outlives this call and must not keep the closed stream.
  context.diagnostics = stdout;
  result.destination.assign(destination, destination_size);
  result.diagnostics.assign(diagnostics, diagnostics_size);
  std::free(destination);
  std::free(diagnostics);
  return result;
}

Translation translate_text(std::string_view source) {
  TranslationContext context;
  return translate_text(context, source);
}

}  // namespace tagwrt
