#include "translate/translate_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "translate/scanner.h"

namespace tagwrt {
namespace {

std::FILE* file_holding(std::string_view text, std::vector<char>& buffer) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) std::abort();
  if (!buffer.empty()) {
    std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
  }
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  return file;
}

}  // namespace

Translation translate_text(TranslationContext& context,
                           std::string_view source, Scanner scanner,
                           std::size_t stream_buffer) {
  char* destination = nullptr;
  char* diagnostics = nullptr;
  std::size_t destination_size = 0;
  std::size_t diagnostics_size = 0;
  std::vector<char> buffer(stream_buffer);
  context.source = file_holding(source, buffer);
  context.destination = open_memstream(&destination, &destination_size);
  context.diagnostics = open_memstream(&diagnostics, &diagnostics_size);
  context.source_name = "t.src";
  Translation result;
  result.errors = (scanner != nullptr ? scanner : translate_file)(context);
  std::fclose(context.diagnostics);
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
