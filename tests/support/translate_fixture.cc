/*
 * Runs a translation on a text in memory and gathers what it wrote, its diagnostics, its error
 * result and, if asked, its notes. The source goes through a temporary file, the destination
 * through a temporary file or a memory stream. The caller's context is filled in for the run, and
 * its notes and diagnostics are reset afterwards.
 */
#include "tests/support/translate_fixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "io/sink.h"

namespace tagwrt {
namespace {

[[noreturn]] void give_up(const char* what) {
  std::perror(what);
  std::abort();
}

// A new empty file, opened for writing; its name goes to name.
std::FILE* new_file(std::string& name) {
  // mkstemp writes the chosen name over the X's, so this must be a writable array, and the name is
  // copied after the call.
  char pattern[] = "/tmp/tagwrt-test-XXXXXX";
  const int descriptor = mkstemp(pattern);
  if (descriptor < 0) give_up("mkstemp");
  name = pattern;
  std::FILE* file = fdopen(descriptor, "w");
  if (file == nullptr) give_up("fdopen");
  return file;
}

std::string read_and_remove(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), {}};
  std::remove(name.c_str());
  return text;
}

}  // namespace

std::FILE* file_with(std::string_view text) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) give_up("tmpfile");
  // The flush brings out a failed write here, before the text is read back.
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
      std::fflush(file) != 0) {
    give_up("writing a test source");
  }
  std::rewind(file);
  return file;
}

Translation translate_text(TranslationContext& context, std::string_view source,
                           const Setup& setup) {
  // As in the driver, the large records live beside the context.
  static auto window = std::make_unique<SourceWindow>();
  // Static, so calls share the window and the sink and must not overlap; context still points to
  // them after the return.
  static auto sink = std::make_unique<Sink>();
  char* memory = nullptr;
  char* diagnostics = nullptr;
  std::size_t memory_size = 0;
  std::size_t diagnostics_size = 0;
  std::string file_name;
  std::FILE* destination = setup.to_file
                               ? new_file(file_name)
                               : open_memstream(&memory, &memory_size);
  open_window(*window, file_with(source));
  window->fill_size = setup.fill_size;
  open_sink(*sink, destination);
  context.source = window.get();
  context.destination = sink.get();
  context.diagnostics = open_memstream(&diagnostics, &diagnostics_size);
  context.source_name = "t.src";
  Translation result;
  // The notes are collected straight into the local result, so the pointer is cleared below before
  // result is returned.
  if (setup.notes) context.notes = &result.notes;
  result.errors = translate_file(context, setup.way);
  context.notes = nullptr;
  // Closing brings the stream's buffer pointer and size up to date, so it must come before they
  // are read; the buffer is then ours to free.
  std::fclose(context.diagnostics);
  context.diagnostics = stdout;
  result.diagnostics.assign(diagnostics, diagnostics_size);
  std::free(diagnostics);
  if (setup.to_file) {
    result.destination = read_and_remove(file_name);
  } else {
    // Nothing here closes destination, so translate_file must have flushed or closed it for memory
    // and its size to be current.
    result.destination.assign(memory, memory_size);
    std::free(memory);
  }
  return result;
}

Translation translate_text(std::string_view source) {
  TranslationContext context;
  return translate_text(context, source);
}

std::string diagnostic(LineNumber line, std::string_view message, bool first) {
  return (first ? "\nt.src(" : "t.src(") + std::to_string(line) +
         "): " + std::string(message) + "\n";
}

}  // namespace tagwrt
