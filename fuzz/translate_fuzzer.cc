// Translates one source through translate_file and checks what must always
// hold:
//  - the plain way, one character at a time, gives the same bytes,
//    diagnostics, count and counter, whatever the reads and whether the
//    destination is a file written by the writer thread (which the fuzz
//    builds hand on to after 256 bytes, so that small inputs reach it);
//  - the count returned is the number of well-formed diagnostic lines, and
//    they come after a single separating newline exactly when there are any;
//  - with destination and diagnostics on one stream (standard output), all
//    of the translation comes before the first diagnostic;
//  - the counter only grows, or comes to 0 once and stays there;
//  - where notes are asked for, both ways place every marker and
//    diagnostic alike, and the noted diagnostics are those written, each
//    pointing into its line.
// The first three bytes choose the settings: hexadecimal labels and the
// prefix, then the first label number; the fourth the size of the reads,
// the kind of destination and the way the fast way looks at blocks, among
// those the processor can run; with TAGWRT_BLOCK_WAY set, the way it names
// stays in use for every input, as it does in the tool.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/invariant.h"
#include "io/sink.h"
#include "io/source_window.h"
#include "tests/support/translate_fixture.h"
#include "translate/context.h"
#include "translate/fast/block_way.h"
#include "translate/messages.h"
#include "translate/scanner.h"

namespace {

using tagwrt::Translation;
using tagwrt::TranslationContext;

struct Settings {
  bool hex = false;
  std::string prefix;
  std::uint16_t counter = 1;
};

void apply(const Settings& settings, TranslationContext& context) {
  context.prefix = settings.prefix;
  context.label_counter = settings.counter;
  if (settings.hex) context.flags |= tagwrt::HEX_LABELS;
}

// Destination and diagnostics both on standard output, as with "a.src,.".
// The tool tells standard output by its address, so it is swapped for a
// memory stream while the file is translated (the GNU C library allows it).
std::string translate_to_shared_stream(const Settings& settings,
                                       std::string_view source) {
  static tagwrt::SourceWindow window;
  static tagwrt::Sink sink;
  TranslationContext context;
  apply(settings, context);
  tagwrt::open_window(window, tagwrt::file_with(source));
  context.source = &window;
  context.source_name = "t.src";
  char* shared = nullptr;
  std::size_t shared_size = 0;
  std::FILE* const real_stdout = stdout;
  stdout = open_memstream(&shared, &shared_size);
  tagwrt::open_sink(sink, stdout);
  context.destination = &sink;
  context.diagnostics = stdout;
  tagwrt::translate_file(context);
  std::fclose(stdout);
  stdout = real_stdout;
  std::string result(shared, shared_size);
  std::free(shared);
  return result;
}

bool is_message(std::string_view text) {
  for (std::string_view known : tagwrt::LINE_MESSAGES) {
    if (text == known) return true;
  }
  return false;
}

// "\n" then one "t.src(N): message\n" for each error, N from 1 on.
void check_diagnostics(const Translation& outcome) {
  std::string_view rest = outcome.diagnostics;
  if (outcome.errors == 0) {
    if (!rest.empty()) fail("diagnostics without errors");
    return;
  }
  if (!rest.starts_with('\n')) fail("no separating newline");
  rest.remove_prefix(1);
  tagwrt::ErrorCount lines = 0;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    if (end == rest.npos) fail("unterminated diagnostic");
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (!line.starts_with("t.src(")) fail("diagnostic without the source name");
    line.remove_prefix(6);
    const std::size_t close = line.find("): ");
    if (close == 0 || close == line.npos) fail("diagnostic without a line");
    if (line.substr(0, close).find_first_not_of("0123456789") != line.npos) {
      fail("line number not decimal");
    }
    if (line[0] == '0') fail("line number 0");
    if (!is_message(line.substr(close + 3))) fail("unknown message");
    ++lines;
  }
  if (lines != outcome.errors) fail("count differs from the diagnostics");
}

void check_noted(const Translation& outcome) {
  std::string written;
  for (const tagwrt::NotedDiagnostic& noted : outcome.notes.diagnostics) {
    written += tagwrt::diagnostic(noted.line, noted.message, written.empty());
    if (noted.column != tagwrt::WHOLE_LINE && noted.length == 0) {
      fail("a diagnostic pointing at nothing");
    }
  }
  if (written != outcome.diagnostics) fail("noted diagnostics not written");
}

void check_counter(std::uint16_t before, std::uint16_t after,
                   const Translation& outcome) {
  if (before == 0 && after != 0) fail("counter left 0 by itself");
  if (after != 0 && after < before) fail("counter went back");
  const bool refused =
      outcome.diagnostics.find(tagwrt::TOO_MANY_LABELS) != std::string::npos;
  if (refused && after != 0) fail("refused a label with numbers left");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 4) return 0;
  Settings settings;
  settings.hex = data[0] & 1;
  static const char* const prefixes[] = {"?",    "L",        ".L",
                                         "loc_", "\x01\x02", "a,b"};
  settings.prefix = prefixes[(data[0] >> 1) % std::size(prefixes)];
  settings.counter = static_cast<std::uint16_t>(data[1] | data[2] << 8);
  if (data[0] & 0x80)
    settings.counter = static_cast<std::uint16_t>(65535 - data[1] % 8);
  static const std::size_t fill_sizes[] = {
      tagwrt::WINDOW_SIZE, 1, 7, 63, 64, 65, 512};
  // Half the inputs take notes: both ways must place them alike, and the
  // noted diagnostics are the ones written.
  tagwrt::Setup setup{.fill_size = fill_sizes[data[3] % std::size(fill_sizes)],
                      .to_file = (data[3] & 0x80) != 0,
                      .notes = (data[0] & 0x40) != 0};
  const std::string_view source(reinterpret_cast<const char*>(data) + 4,
                                size - 4);
  static const bool way_held = std::getenv("TAGWRT_BLOCK_WAY") != nullptr;
  if (!way_held) {
    const auto ways = tagwrt::runnable_block_ways();
    tagwrt::use_block_way(ways[((data[3] >> 4) & 7) % ways.size()]);
  }

  TranslationContext fast_context, plain_context;
  apply(settings, fast_context);
  apply(settings, plain_context);
  const Translation fast = tagwrt::translate_text(fast_context, source, setup);
  setup.way = tagwrt::ScanWay::PLAIN;
  const Translation plain =
      tagwrt::translate_text(plain_context, source, setup);
  if (fast.destination != plain.destination) fail("destination differs");
  if (fast.diagnostics != plain.diagnostics) fail("diagnostics differ");
  if (fast.errors != plain.errors) fail("count differs");
  if (fast.notes.sites != plain.notes.sites) fail("marker sites differ");
  if (fast.notes.diagnostics != plain.notes.diagnostics) {
    fail("noted diagnostics differ");
  }
  if (setup.notes) check_noted(fast);
  if (fast_context.label_counter != plain_context.label_counter) {
    fail("counter differs");
  }
  check_diagnostics(fast);
  check_counter(settings.counter, fast_context.label_counter, fast);
  if (translate_to_shared_stream(settings, source) !=
      fast.destination + fast.diagnostics) {
    fail("translation written after a diagnostic");
  }
  return 0;
}
