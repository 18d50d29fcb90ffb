// The fast scanner against the plain one: the same bytes out, the same
// diagnostics, the same count and counter, whatever the source and however
// the stream's buffer cuts it.
#include "translate/reference_scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "translate/scanner.h"
#include "translate/translate_fixture.h"

namespace tagwrt {
namespace {

void expect_same(const Translation& want, const Translation& got,
                 std::uint16_t want_counter, std::uint16_t got_counter) {
  ASSERT_EQ(want.destination, got.destination);
  ASSERT_EQ(want.diagnostics, got.diagnostics);
  ASSERT_EQ(want.errors, got.errors);
  ASSERT_EQ(want_counter, got_counter);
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
      SCOPED_TRACE(std::to_string(round) + "/" + std::to_string(stream_buffer));
      TranslationContext plain, fast;
      plain.label_counter = fast.label_counter = 65500;  // pass the wrap too
      const Translation want =
          translate_text(plain, source, translate_file_by_char, stream_buffer);
      const Translation got =
          translate_text(fast, source, translate_file, stream_buffer);
      expect_same(want, got, plain.label_counter, fast.label_counter);
    }
  }
}

}  // namespace
}  // namespace tagwrt
