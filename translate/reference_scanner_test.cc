// The fast scanner against the plain one: the same bytes out, the same
// diagnostics, the same count and counter, whatever the source and however
// the stream's buffer cuts it.
#include "translate/reference_scanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "translate/scanner.h"

namespace tagwrt {
namespace {

struct Outcome {
  std::string destination, diagnostics;
  std::uint32_t errors;
  std::uint16_t counter;
};

using Translate = std::uint32_t (*)(TranslationContext&);

Outcome run(Translate translate, const std::string& source,
            std::size_t stream_buffer) {
  TranslationContext context;
  context.label_counter = 65500;  // pass the wrap now and then
  std::vector<char> buffer(stream_buffer);
  context.source = std::tmpfile();
  std::setvbuf(context.source, buffer.data(), _IOFBF, buffer.size());
  std::fwrite(source.data(), 1, source.size(), context.source);
  std::rewind(context.source);
  char* destination = nullptr;
  char* diagnostics = nullptr;
  std::size_t destination_size = 0, diagnostics_size = 0;
  context.destination = open_memstream(&destination, &destination_size);
  context.diagnostics = open_memstream(&diagnostics, &diagnostics_size);
  context.source_name = "r";
  Outcome outcome;
  outcome.errors = translate(context);
  std::fclose(context.diagnostics);
  outcome.destination.assign(destination, destination_size);
  outcome.diagnostics.assign(diagnostics, diagnostics_size);
  outcome.counter = context.label_counter;
  std::free(destination);
  std::free(diagnostics);
  return outcome;
}

// Text built from the pieces the scanner cares about, with lines of every
// length around the limit.
std::string random_source(std::mt19937& random, std::size_t size) {
  static const char* const pieces[] = {
      "^",  "<",  ">",  "\\", ";",   "\n", "^!", "0",    "1",  "9",  "a",
      " ",  "\t", "\r", "\x80", "\xff", "\x1a", "!", "^1", "<1", ">1", "\\;",
      "\\^2", "mov ax, bx",
  };
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> long_run(0, 100);
  std::uniform_int_distribution<std::size_t> near_limit(507, 513);
  std::string text;
  while (text.size() < size) {
    if (long_run(random) == 0) {  // a line that ends near the limit
      text += '\n';
      text.append(near_limit(random), 'x');
    }
    text += pieces[pick(random)];
  }
  text.push_back(static_cast<char>(std::string_view("\na^")[random() % 3]));
  return text;
}

TEST(ReferenceScanner, FastScannerGivesTheSameResult) {
  std::mt19937 random(12345);
  for (int round = 0; round < 60; ++round) {
    const std::string source = random_source(random, 1 + random() % 20000);
    for (std::size_t stream_buffer : {1, 3, 511, 512, 513, 32768}) {
      const Outcome want = run(translate_file_by_char, source, stream_buffer);
      const Outcome got = run(translate_file, source, stream_buffer);
      ASSERT_EQ(want.destination, got.destination) << round << "/" << stream_buffer;
      ASSERT_EQ(want.diagnostics, got.diagnostics) << round << "/" << stream_buffer;
      ASSERT_EQ(want.errors, got.errors);
      ASSERT_EQ(want.counter, got.counter);
    }
  }
}

}  // namespace
}  // namespace tagwrt
