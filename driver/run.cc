#include "driver/run.h"

#include <cstdio>
#include <string_view>

#include "driver/named_sources.h"
#include "driver/options.h"
#include "io/file_identity.h"
#include "io/open_file.h"
#include "translate/fatal.h"
#include "translate/scanner.h"

namespace tagwrt {
namespace {

// The plus-minus sign as a console shows it: UTF-8, except on Windows,
// whose consoles show the OEM code pages (437, 850), where it is 0xF1.
#if defined(_WIN32)
#define TAGWRT_PLUS_MINUS "\xF1"
#else
#define TAGWRT_PLUS_MINUS "\u00b1"
#endif

constexpr std::string_view BANNER = "\nTagwright, vers " TAGWRT_VERSION "\n\n";
constexpr std::string_view USAGE =
    "Usage: tagwrt [options] [@jobfile] srcfile[,destfile]...\n"
    "\n"
    "Options:\n"
    "    s=first_translate_value\n"
    "    p=prefix\n"
    "   " TAGWRT_PLUS_MINUS
    "x substitute in hexadecimal\n"
    "\n";

void write_console(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
}

// The opened source, or nullptr. A directory is no source: reading it
// would only fail.
std::FILE* open_source(const Run& run, const char* name, FileFacts& facts) {
  const bool standard = is_standard_stream(name);
  if (standard && run.closed.input) return nullptr;
  std::FILE* source = standard ? stdin : std::fopen(name, "r");
  if (source == nullptr) return nullptr;
  facts = inspect(source);
  if (facts.kind != FileKind::DIRECTORY) return source;
  if (source != stdin) std::fclose(source);
  return nullptr;
}

Route route_of(const FileSpec& spec) {
  if (is_standard_stream(spec.destination)) return Route::STANDARD_OUTPUT;
  return spec.derived ? Route::DERIVED_NAME : Route::GIVEN_NAME;
}

// True when the translation of source may go into the opened destination,
// which is remembered if it is a regular file. A stream that cannot be
// told is refused.
bool guard_destination(WriteGuard& guard, std::FILE* stream,
                       const Destination& destination, const SourceKey& source,
                       Route route) {
  switch (destination.file.kind) {
  case FileKind::REGULAR:
    break;
  case FileKind::OTHER:
    return true;
  case FileKind::DIRECTORY:
  case FileKind::ABSENT:
  case FileKind::UNKNOWN:
    return false;
  }
  if (!may_write(guard, destination, source, route)) return false;
  // Standard output was emptied, or not, by whoever opened it.
  if (stream != stdout && destination.file.size != 0 &&
      !empty_opened_file(stream)) {
    return false;
  }
  remember_written(guard, destination.file.identity, source, route);
  return true;
}

// The opened destination, or nullptr, and whether it is a regular file.
// It is opened without being emptied, and emptied only once the guard
// knows which file it is and lets it be written: a file refused keeps
// every byte.
std::FILE* open_destination(Run& run, const FileSpec& spec,
                            const SourceKey& source, bool& regular) {
  WriteGuard& guard = run.guard;
  const Route route = route_of(spec);
  if (route == Route::STANDARD_OUTPUT && run.closed.output) return nullptr;
  std::FILE* stream = route == Route::STANDARD_OUTPUT
                          ? stdout
                          : open_unemptied(spec.destination);
  if (stream == nullptr) return nullptr;
  Destination destination{inspect(stream), {}};
  if (route != Route::STANDARD_OUTPUT) destination.name = spec.destination;
  regular = destination.file.kind == FileKind::REGULAR;
  if (guard_destination(guard, stream, destination, source, route)) {
    return stream;
  }
  if (stream != stdout) std::fclose(stream);
  return nullptr;
}

void install_read_buffer(Run& run, std::FILE* source) {
  if (source == stdin) {
    // Once only: a stream that has been read must not get a new buffer.
    if (run.stdin_buffered) return;
    run.stdin_buffered = true;
  }
  if (std::setvbuf(source, run.read_buffer.data(), _IOFBF,
                   run.read_buffer.size()) != 0) {
    fatal("'setvbuf()' failed!\n");
  }
}

// An invalid option, or a file specification that ends in its first comma.
[[noreturn]] void reject_argument(const char* argument) {
  fatal("Invalid command-line argument: ", argument, "\n");
}

void report_file_result(Run& run, ErrorCount errors) {
  if (errors == 0) {
    write_console("No errors\n");
    return;
  }
  run.exit_status = 1;
  std::fprintf(stderr, "%llu error%c\n",
               static_cast<unsigned long long>(errors),
               errors == 1 ? ' ' : 's');
}

void translate_file_spec(Run& run, char* argument) {
  FileSpec spec;
  if (!split_file_spec(argument, run.derived_name, spec)) {
    reject_argument(argument);
  }
  std::fprintf(stderr, "    %s -> %s    ", spec.source, spec.destination);
  // A file that is skipped was not translated: the run goes on, but it
  // must not end as if everything had been done.
  FileFacts facts;
  std::FILE* source = open_source(run, spec.source, facts);
  if (source == nullptr) {
    run.exit_status = 1;
    write_console("Can't open source\n");
    return;
  }
  // A source that cannot be told may be any file: it has no destination.
  const SourceKey key = key_of_source(run.guard, source, facts);
  bool regular_destination = false;
  std::FILE* destination =
      facts.kind == FileKind::UNKNOWN
          ? nullptr
          : open_destination(run, spec, key, regular_destination);
  if (destination == nullptr) {
    if (source != stdin) std::fclose(source);
    run.exit_status = 1;
    write_console("Can't open output\n");
    return;
  }
  install_read_buffer(run, source);
  open_window(run.window, source, facts.kind == FileKind::REGULAR);
  open_sink(run.sink, destination, regular_destination);
  TranslationContext& context = run.context;
  context.source = &run.window;
  context.destination = &run.sink;
  context.source_name = spec.source;
  report_file_result(run, translate_file(context));
}

void handle_argument(Run& run, char* argument) {
  switch (apply_option(run.context, argument)) {
  case OptionOutcome::NOT_AN_OPTION:
    translate_file_spec(run, argument);
    break;
  case OptionOutcome::APPLIED:
    break;
  case OptionOutcome::INVALID:
    reject_argument(argument);
  }
}

void write_end_of_run_report(const TranslationContext& context) {
  write_console("\nNext substitution value: ");
  const unsigned value = context.label_counter;
  std::fprintf(stderr, context.flags & HEX_LABELS ? "0x%04X\n" : "%u\n", value);
}

}  // namespace

int run_command_line(Run& run, int argc, char** argv) {
  write_console(BANNER);
  if (argc <= 1) {
    write_console(USAGE);
    return 0;
  }
  run.arguments.count = argc;
  run.arguments.list = argv;
  run.arguments.guard = &run.guard;
  collect_named_files(run.arguments, run.guard);
  // Most named sources are translated into a file of their own.
  expect_destinations(run.guard);
  while (char* argument = next_argument(run.arguments)) {
    handle_argument(run, argument);
  }
  write_end_of_run_report(run.context);
  return run.exit_status;
}

}  // namespace tagwrt
