#include "lsp/document.h"

#include <cstring>
#include <memory>

#include "io/sink.h"
#include "io/source_window.h"
#include "translate/context.h"
#include "translate/scanner.h"

namespace tagwrt {
namespace {

void find_line_starts(Document& document) {
  document.line_starts.assign(1, 0);
  const std::string& text = document.text;
  for (std::size_t at = 0;;) {
    const void* newline = std::memchr(text.data() + at, '\n', text.size() - at);
    if (newline == nullptr) break;
    at = static_cast<std::size_t>(static_cast<const char*>(newline) -
                                  text.data()) +
         1;
    document.line_starts.push_back(at);
  }
}

// The translation of the text, kept for its notes only: nothing is
// written, and the diagnostics are noted, not printed.
void translate(Document& document) {
  // Large records, made once, as the tool's driver makes them.
  static auto window = std::make_unique<SourceWindow>();
  static auto sink = std::make_unique<Sink>();
  TranslationContext context;
  open_window_on_text(*window, document.text);
  open_sink(*sink, nullptr, false);
  context.source = window.get();
  context.destination = sink.get();
  context.diagnostics = nullptr;
  document.notes = {};
  context.notes = &document.notes;
  translate_file(context);
}

}  // namespace

void set_text(Document& document, std::string text) {
  document.text = std::move(text);
  find_line_starts(document);
  translate(document);
}

std::string_view line_text(const Document& document, std::uint64_t line) {
  if (line >= document.line_starts.size()) return {};
  const std::size_t start = document.line_starts[line];
  std::size_t end = line + 1 < document.line_starts.size()
                        ? document.line_starts[line + 1] - 1
                        : document.text.size();
  return std::string_view(document.text).substr(start, end - start);
}

}  // namespace tagwrt
