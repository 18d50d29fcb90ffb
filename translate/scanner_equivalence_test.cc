// The fast way against the plain one: the same bytes out, the same
// diagnostics, the same count and counter, whatever the source, however
// the reads cut it, and whether the destination is written at once or by
// the writer thread.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/block_ways.h"
#include "tests/support/translate_fixture.h"
#include "translate/scanner.h"

namespace tagwrt {
namespace {

// Every test runs once for every way blocks are looked at.
class ScannerEquivalence : public EveryBlockWay {};

void expect_same(const Translation& want, const Translation& got,
                 std::uint16_t want_counter, std::uint16_t got_counter) {
  ASSERT_EQ(want.destination, got.destination);
  ASSERT_EQ(want.diagnostics, got.diagnostics);
  ASSERT_EQ(want.errors, got.errors);
  ASSERT_EQ(want_counter, got_counter);
}

// Text built from the pieces the scanner cares about, with lines of every
// length around the limit, and runs of plain text that carry the pieces
// to every place in and across blocks of 64 bytes. Output stops at the
// first error, so a clean text leaves out what makes errors on its own
// (invalid bytes, "<", "^!"): everything before its first long line shows.
std::string random_source(std::mt19937& random, std::size_t size, bool clean) {
  static const std::vector<std::string_view> all = {
      "^",    "<", ">",  "\\", ";",  "\n",  "^!",   "0",
      "1",    "9", "a",  " ",  "\t", "\r",  "\x80", "\xff",
      "\x1a", "!", "^1", "<1", ">1", "\\;", "\\^2", "mov ax, bx",
  };
  static const std::vector<std::string_view> harmless = {
      "^",  ">",  "\\",   ";",  "\n", "0",   "1",    "9",    "a",          " ",
      "\t", "\r", "\x1a", "^1", ">1", "\\;", "\\^2", "\\<1", "mov ax, bx",
  };
  const std::vector<std::string_view>& pieces = clean ? harmless : all;
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> long_run(0, 100);
  std::uniform_int_distribution<std::size_t> near_limit(507, 513);
  std::uniform_int_distribution<std::size_t> filler(0, 200);
  std::string text;
  while (text.size() < size) {
    if (long_run(random) == 0) {  // a line that ends near the limit
      text += '\n';
      const std::size_t length = near_limit(random);
      // A piece on the way, often in the last two blocks before the limit.
      const std::size_t marker =
          random() % 2 ? random() % length : length - 1 - random() % 140;
      text.append(marker, 'x');
      text += pieces[pick(random)];
      text.append(length - marker, 'x');
    } else if (long_run(random) < 10) {
      text.append(filler(random), 'x');
    }
    text += pieces[pick(random)];
  }
  text.push_back(static_cast<char>(std::string_view("\na^")[random() % 3]));
  return text;
}

// The plain way and the fast way on one source, with the settings of
// context and the given reads and destination.
void expect_same_ways(const TranslationContext& settings,
                      const std::string& source, Setup setup) {
  TranslationContext plain = settings, fast = settings;
  setup.way = ScanWay::PLAIN;
  const Translation want = translate_text(plain, source, setup);
  setup.way = ScanWay::FAST;
  const Translation got = translate_text(fast, source, setup);
  expect_same(want, got, plain.label_counter, fast.label_counter);
}

TEST_P(ScannerEquivalence, FastWayGivesThePlainResult) {
  std::mt19937 random(12345);
  for (int round = 0; round < 200; ++round) {
    const bool clean = round % 2 == 1;
    const std::string source =
        random_source(random, 1 + random() % 20000, clean);
    TranslationContext settings;
    settings.label_counter = clean ? 1 : 65500;  // pass the wrap too
    // Long labels make the output pass the sink's buffer, so that a file
    // destination gets it from the writer thread.
    if (round % 4 == 1) settings.prefix = std::string(2000, 'P');
    for (std::size_t fill_size : {1, 3, 511, 512, 513, 32768}) {
      SCOPED_TRACE(std::to_string(round) + "/" + std::to_string(fill_size));
      expect_same_ways(settings, source,
                       {.fill_size = fill_size, .to_file = fill_size % 2 == 0});
    }
  }
}

// Lines of 63 characters and a newline up to offset, then plain text.
std::string filler(std::size_t offset) {
  std::string text;
  for (std::size_t line = 0; line < offset / 64; ++line) {
    text.append(63, 'x');
    text += '\n';
  }
  return text.append(offset % 64, 'x');
}

// Random text seldom lands where the block walk changes gear: each piece
// the scanner cares about at the last and first bytes of a 64-byte block,
// across the 32768-byte read, at the very end of the data, and in the last
// blocks of a line of 509 to 513 code characters.
TEST_P(ScannerEquivalence, FastWayGivesThePlainResultAtTheEdges) {
  const std::string_view pieces[] = {"^1",   "<1", ">1",   "\\;", ";", "^!",
                                     "\x80", "\n", "\\^2", "\\",  "^", "\r"};
  const std::string tail = " jmp >1 ; c\n^1: <1\n";
  std::vector<std::string> sources;
  for (std::string_view piece : pieces) {
    for (std::size_t offset :
         {62, 63, 64, 65, 126, 127, 128, 129, 32766, 32767, 32768, 32769}) {
      sources.push_back(filler(offset) + std::string(piece) + tail);
      sources.push_back(filler(offset) + std::string(piece));
      // A line start just before the piece: "^!" counts only there.
      sources.push_back(filler(offset - 1) + "\n" + std::string(piece) + tail);
    }
    for (std::size_t code = 509; code <= 513; ++code) {
      for (std::size_t after : {0, 1, 2, 62, 63, 64, 65, 69, 127, 128}) {
        const std::size_t before = code - 1 - after - piece.size();
        sources.push_back("^1: nop\n" + std::string(before, 'a') +
                          std::string(piece) + std::string(after, 'a') + "\n" +
                          tail);
      }
    }
  }
  for (const std::string& source : sources) {
    for (std::size_t fill_size : {32768, 4096, 63}) {
      SCOPED_TRACE(source.substr(source.size() > 80 ? source.size() - 80 : 0) +
                   " / " + std::to_string(fill_size));
      expect_same_ways(TranslationContext{}, source, {.fill_size = fill_size});
    }
  }
}

TAGWRT_FOR_EVERY_BLOCK_WAY(ScannerEquivalence);

}  // namespace
}  // namespace tagwrt
