#include "translate/scanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "translate/translate_fixture.h"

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

std::string repeat(std::size_t count, char ch) { return std::string(count, ch); }

const std::string UNDEFINED_1 = "\nt.src(1): Reference to undefined label\n";
const std::string TOO_LONG_1 = "\nt.src(1): Line too long\n";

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
       "\nt.src(1): Reference to undefined label\n"
       "t.src(3): Reference to undefined label\n"},
  };
  expect_translations(std::begin(cases), std::end(cases));
}

TEST(Scanner, OutputStopsAtTheFirstError) {
  const Case cases[] = {
      {"mov ax,<3\nnop\n", "mov ax,", "\nt.src(1): Reference to undefined label\n"},
      {"dw <1,<2\n", "dw ",
       UNDEFINED_1 + "t.src(1): Reference to undefined label\n"},
      {"a\na\na\na\na\n" + repeat(600, 'x') + "\n\x80\n<1\n", "a\na\na\na\na\n",
       "\nt.src(6): Line too long\n"
       "t.src(7): Invalid character\n"
       "t.src(8): Reference to undefined label\n"},
      // Only the first invalid byte of a line counts; the next line is new.
      {"\x80\x81\n\x82;\n", "",
       "\nt.src(1): Invalid character\nt.src(2): Invalid character\n"},
      {"ok ; fine \xff\nab\xc3\xa9 ^1\n", "ok ; fine \xff\n",
       "\nt.src(2): Invalid character\n"},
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
       "\nt.src(2): Line too long\n"},
      // An escaped ";" whose backslash ends a block of 64 bytes and whose
      // ";" opens the short last one.
      {"\tdb 1" + repeat(58, ' ') + "\\;x: jmp >1\n^1:\n",
       "\tdb 1" + repeat(58, ' ') + ";x: jmp ?01\n?01:\n", ""},
      // 511 code characters with a marker in the block before the end.
      {"^1: nop\n" + repeat(440, 'a') + "^1" + repeat(69, 'a') + "\nnext line\n",
       "?01: nop\n", "\nt.src(2): Line too long\n"},
      // The rest of a long line is consumed, and the next line is line 2.
      {repeat(700, 'a') + "\n<1\n", "",
       TOO_LONG_1 + "t.src(2): Reference to undefined label\n"},
  };
  expect_translations(std::begin(cases), std::end(cases));
}

TEST(Scanner, LineNumbersAndCountsPassSixteenBits) {
  const Translation far = translate_text(repeat(69999, '\n') + "<1\n");
  EXPECT_EQ("\nt.src(70000): Reference to undefined label\n", far.diagnostics);

  std::string many;
  for (int i = 0; i < 65536; ++i) many += "<1\n";
  EXPECT_EQ(65536u, translate_text(many).errors);
}

TEST(Scanner, FailingReadIsAnErrorOfTheLine) {
  TranslationContext context;
  char* diagnostics = nullptr;
  std::size_t size = 0;
  // Reading a directory stream fails at once.
  context.source = std::fopen("/", "r");
  ASSERT_NE(nullptr, context.source);
  context.destination = std::tmpfile();
  context.diagnostics = open_memstream(&diagnostics, &size);
  context.source_name = "dir";
  EXPECT_EQ(1u, translate_file(context));
  std::fclose(context.diagnostics);
  EXPECT_EQ("\ndir(1): Read error\n", std::string(diagnostics, size));
  std::free(diagnostics);
}

}  // namespace
}  // namespace tagwrt
