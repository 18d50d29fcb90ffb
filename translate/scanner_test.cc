#include "translate/scanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "io/sink.h"
#include "io/source_window.h"
#include "tests/support/translate_fixture.h"
#include "translate/messages.h"

namespace tagwrt {
namespace {

struct Case {
  std::string source, destination, diagnostics;
};

void expect_translations(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    const Translation t = translate_text(c->source);
    EXPECT_EQ(c->destination, t.destination) << "source: " << c->source;
    EXPECT_EQ(c->diagnostics, t.diagnostics) << "source: " << c->source;
  }
}

std::string repeat(std::size_t count, char ch) {
  return std::string(count, ch);
}

const std::string UNDEFINED_1 = diagnostic(1, UNDEFINED_LABEL, true);
const std::string TOO_LONG_1 = diagnostic(1, LINE_TOO_LONG, true);

TEST(Scanner, MarkersEscapesAndComments) {
  const Case cases[] = {
      {"^1^2", "?01^2", ""},  // a marker right after a digit is not seen
      {"^1^^2", "?01^?02", ""},
      {"\\^1 \\<2 \\>3\n", "^1 <2 >3\n", ""},
      {"\\\\^1\n", "\\^1\n", ""},
      {"x\\\\;^1\n", "x\\;?01\n", ""},  // that ";" starts no comment
      {"a\\b \\^x ^\n", "a\\b \\^x ^\n", ""},
      {"mov al,'\\;' ^1\n", "mov al,';' ?01\n", ""},
      {"mov al,';' jmp >1\n", "mov al,';' jmp >1\n", ""},
      {"jmp >1 ; >1 here\n^1:\n", "jmp ?01 ; >1 here\n?01:\n", ""},
      {"^1: ; \x80\xff <5\n", "?01: ; \x80\xff <5\n", ""},
      {std::string("a\0^1\n", 5), std::string("a\0?01\n", 6), ""},
      {"", "", ""},
      {"\n\n", "\n\n", ""},
      {"^1 ^2\ndw <1,<2\nend", "?01 ?02\ndw ?01,?02\nend", ""},
  };
  expect_translations(std::begin(cases), std::end(cases));
}

TEST(Scanner, ScopeLines) {
  const Case cases[] = {
      {"^!\n", "\n", ""},
      {"^!^1 \\^2 a\\;b\n", "^1 \\^2 a;b\n", ""},
      {"^!", "", ""},
      {"^!;c\n", ";c\n", ""},
      {" ^!\n\\^!\n", " ^!\n\\^!\n", ""},
      {"^1 >2\n^!\n^2 <1\n", "?01 ?02\n",
       diagnostic(1, UNDEFINED_LABEL, true) + diagnostic(3, UNDEFINED_LABEL)},
  };
  expect_translations(std::begin(cases), std::end(cases));
}

TEST(Scanner, OutputStopsAtTheFirstError) {
  const Case cases[] = {
      {"mov ax,<3\nnop\n", "mov ax,", diagnostic(1, UNDEFINED_LABEL, true)},
      {"dw <1,<2\n", "dw ", UNDEFINED_1 + diagnostic(1, UNDEFINED_LABEL)},
      {"a\na\na\na\na\n" + repeat(600, 'x') + "\n\x80\n<1\n", "a\na\na\na\na\n",
       diagnostic(6, LINE_TOO_LONG, true) + diagnostic(7, INVALID_CHARACTER) +
           diagnostic(8, UNDEFINED_LABEL)},
      // Only the first invalid byte of a line counts; the next line is new.
      {"\x80\x81\n\x82;\n", "",
       diagnostic(1, INVALID_CHARACTER, true) +
           diagnostic(2, INVALID_CHARACTER)},
      {"ok ; fine \xff\nab\xc3\xa9 ^1\n", "ok ; fine \xff\n",
       diagnostic(2, INVALID_CHARACTER, true)},
      {repeat(512, 'a') + "\x80\n", "", TOO_LONG_1},
  };
  expect_translations(std::begin(cases), std::end(cases));
}

// The newline or ";" that ends the collection counts; an escaped ";" counts
// once; what follows a ";" does not count at all.
TEST(Scanner, LineLimitBoundaries) {
  const std::string comment = ";" + repeat(2000, 'c') + "\n";
  const Case cases[] = {
      {repeat(510, 'a') + "\n", repeat(510, 'a') + "\n", ""},
      {repeat(511, 'a') + "\n", "", TOO_LONG_1},
      {repeat(510, 'a') + comment, repeat(510, 'a') + comment, ""},
      {repeat(511, 'a') + comment, "", TOO_LONG_1},
      {repeat(511, 'a'), repeat(511, 'a'), ""},
      {repeat(512, 'a'), "", TOO_LONG_1},
      {repeat(509, 'a') + "\\;\n", repeat(509, 'a') + ";\n", ""},
      {repeat(510, 'a') + "\\;\n", "", TOO_LONG_1},
      // Whether a line is too long is known only at its end, after its
      // markers.
      {repeat(440, 'a') + "^1" + repeat(60, 'a') + "\n",
       repeat(440, 'a') + "?01" + repeat(60, 'a') + "\n", ""},
      {repeat(470, 'a') + "^1" + repeat(60, 'a') + "\n", "", TOO_LONG_1},
      {"nop\n" + repeat(466, 'a') + "^1" + repeat(60, 'a') + "\n", "nop\n",
       diagnostic(2, LINE_TOO_LONG, true)},
      // An escaped ";" whose backslash ends a block of 64 bytes and whose
      // ";" opens the short last one.
      {"\tdb 1" + repeat(58, ' ') + "\\;x: jmp >1\n^1:\n",
       "\tdb 1" + repeat(58, ' ') + ";x: jmp ?01\n?01:\n", ""},
      // 511 code characters with a marker in the block before the end.
      {"^1: nop\n" + repeat(440, 'a') + "^1" + repeat(69, 'a') +
           "\nnext line\n",
       "?01: nop\n", diagnostic(2, LINE_TOO_LONG, true)},
      // The rest of a long line is consumed, and the next line is line 2.
      {repeat(700, 'a') + "\n<1\n", "",
       TOO_LONG_1 + diagnostic(2, UNDEFINED_LABEL)},
  };
  expect_translations(std::begin(cases), std::end(cases));
}

TEST(Scanner, LineNumbersAndCountsPassSixteenBits) {
  const Translation far = translate_text(repeat(69999, '\n') + "<1\n");
  EXPECT_EQ(diagnostic(70000, UNDEFINED_LABEL, true), far.diagnostics);

  std::string many;
  for (int i = 0; i < 65536; ++i) many += "<1\n";
  EXPECT_EQ(65536u, translate_text(many).errors);
}

TEST(Scanner, FailingReadIsAnErrorOfTheLine) {
  TranslationContext context;
  SourceWindow window;
  Sink sink;
  char* diagnostics = nullptr;
  std::size_t size = 0;
  // Reading a directory stream fails at once.
  std::FILE* directory = std::fopen("/", "r");
  ASSERT_NE(nullptr, directory);
  open_window(window, directory);
  open_sink(sink, std::tmpfile());
  context.source = &window;
  context.destination = &sink;
  context.diagnostics = open_memstream(&diagnostics, &size);
  context.source_name = "dir";
  EXPECT_EQ(1u, translate_file(context));
  std::fclose(context.diagnostics);
  EXPECT_EQ("\ndir(1): " + std::string(READ_ERROR) + "\n",
            std::string(diagnostics, size));
  std::free(diagnostics);
}

}  // namespace
}  // namespace tagwrt
