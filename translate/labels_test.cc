#include "translate/labels.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/translate_fixture.h"
#include "translate/messages.h"

namespace tagwrt {
namespace {

TEST(LabelText, PrefixThenZeroFilledNumber) {
  struct Case {
    std::string prefix;
    std::uint16_t value;
    bool hex;
    std::string want;
  };
  const Case cases[] = {
      {"?", 7, false, "?07"},
      {"?", 123, false, "?123"},
      {"?", 26, true, "?001A"},
      {"LBL", 300, false, "LBL300"},
      {"LBL", 300, true, "LBL012C"},
      {"LBL", 5, false, "LBL05"},
      {"LBL", 5, true, "LBL0005"},
      {"?", 65535, false, "?65535"},
      {"?", 65535, true, "?FFFF"},
      {"a,b", 1, false, "a,b01"},
      {"?", 9, false, "?09"},
      {"?", 99, false, "?99"},
      {"?", 1000, false, "?1000"},
      {"?", 10000, false, "?10000"},
      // Copied whole up to 15 characters, piece by piece beyond.
      {"abcdefghijklmno", 7, false, "abcdefghijklmno07"},
      {"abcdefghijklmnop", 7, true, "abcdefghijklmnop0007"},
  };
  for (const Case& c : cases) {
    TranslationContext context;
    context.prefix = c.prefix;
    context.label_counter = c.value;
    if (c.hex) context.flags |= HEX_LABELS;
    EXPECT_EQ(c.want, translate_text(context, "^1").destination) << c.want;
  }
}

TEST(Labels, NumberingFollowsDefinitionsAndPromises) {
  TranslationContext context;
  const Translation t = translate_text(context,
                                       "^1: nop\n"
                                       "jmp >1\n"
                                       "jmp <1\n"
                                       "^1: ret\n"
                                       "jmp <1\n");
  EXPECT_EQ(
      "?01: nop\n"
      "jmp ?02\n"
      "jmp ?01\n"
      "?02: ret\n"
      "jmp ?02\n",
      t.destination);
  EXPECT_EQ(0u, t.errors);
  EXPECT_EQ(3, context.label_counter);
}

// The definition that keeps a promise empties the digit's slot of it: the
// next forward reference to the digit makes a promise of its own.
TEST(Labels, AKeptPromiseFreesTheDigit) {
  const std::string twice = "\tjmp >1\n^1:\tnop\n\tjmp >1\n^1:\tret\n";
  const Translation kept = translate_text(twice);
  EXPECT_EQ("\tjmp ?01\n?01:\tnop\n\tjmp ?02\n?02:\tret\n", kept.destination);
  EXPECT_EQ("", kept.diagnostics);
  const Translation broken = translate_text(twice.substr(0, twice.rfind('^')));
  EXPECT_EQ(diagnostic(3, UNDEFINED_LABEL, true), broken.diagnostics);
  EXPECT_EQ(1u, broken.errors);
}

TEST(Labels, CounterCarriesOnButSlotsDoNot) {
  TranslationContext context;
  EXPECT_EQ("?01:\n", translate_text(context, "^1:\n").destination);
  const Translation second = translate_text(context, "^2: jmp <1\n");
  EXPECT_EQ("?02: jmp ", second.destination);
  EXPECT_EQ(diagnostic(1, UNDEFINED_LABEL, true), second.diagnostics);
}

TEST(Labels, MarkersAfterTheFirstErrorStillConsumeNumbers) {
  TranslationContext context;
  // Line 2 is refused before it is scanned, so its marker takes nothing.
  const Translation t =
      translate_text(context, "<1 ^1\n\x80 ^2\n^3 >4 >4\n^4\n");
  EXPECT_EQ("", t.destination);
  EXPECT_EQ(
      diagnostic(1, UNDEFINED_LABEL, true) + diagnostic(2, INVALID_CHARACTER),
      t.diagnostics);
  EXPECT_EQ(4, context.label_counter);
}

TEST(Labels, ScopeCloseReportsOpenPromisesInDigitOrder) {
  struct Case {
    std::string source, destination, diagnostics;
    std::uint16_t counter_after;
  };
  const Case cases[] = {
      // Promises open at the end: the destination is already complete.
      {"jmp >5\njmp >2\n", "jmp ?01\njmp ?02\n",
       diagnostic(2, UNDEFINED_LABEL, true) + diagnostic(1, UNDEFINED_LABEL),
       3},
      // Only the first of two references to a digit is named.
      {"a\na\na\njmp >3\na\na\na\na\njmp >3\n",
       "a\na\na\njmp ?01\na\na\na\na\njmp ?01\n",
       diagnostic(4, UNDEFINED_LABEL, true), 2},
      // At a scope line the promise is reported there and output stops; the
      // definition after it gets a fresh number.
      {"jmp >1\n^! x\n^1:\n", "jmp ?01\n", diagnostic(1, UNDEFINED_LABEL, true),
       3},
      // A refused scope line closes nothing.
      {"jmp >1\n^!\x80\n^1:\n", "jmp ?01\n",
       diagnostic(2, INVALID_CHARACTER, true), 2},
      {"jmp >1\n^!" + std::string(510, ' ') + "\n^1:\n", "jmp ?01\n",
       diagnostic(2, LINE_TOO_LONG, true), 2},
      // A definition before the scope line is gone after it.
      {"^1:\n^!\njmp <1\n", "?01:\n\njmp ",
       diagnostic(3, UNDEFINED_LABEL, true), 2},
  };
  for (const Case& c : cases) {
    TranslationContext context;
    const Translation t = translate_text(context, c.source);
    EXPECT_EQ(c.destination, t.destination) << c.source;
    EXPECT_EQ(c.diagnostics, t.diagnostics) << c.source;
    EXPECT_EQ(c.counter_after, context.label_counter) << c.source;
  }
}

// Once the counter has wrapped to 0, no fresh number is handed out: each
// request is an error, and a promise made before still holds.
TEST(Labels, WrappedCounterRefusesFreshNumbers) {
  TranslationContext context;
  context.label_counter = 65535;
  const Translation t = translate_text(context, ">1 ^2 >3 ^3\n^1\n^2 <1\n");
  EXPECT_EQ("?65535 ", t.destination);
  EXPECT_EQ(diagnostic(1, TOO_MANY_LABELS, true) +
                diagnostic(1, TOO_MANY_LABELS) +
                diagnostic(1, TOO_MANY_LABELS) + diagnostic(3, TOO_MANY_LABELS),
            t.diagnostics);
  EXPECT_EQ(4u, t.errors);
  EXPECT_EQ(0, context.label_counter);
}

// Past four thousand million lines or errors, a promise still names its
// line and a file with errors still counts them: 0 would read as "no
// promise" and as "No errors".
TEST(Labels, LineNumbersAndCountsGoPast32Bits) {
  const LineNumber far = LineNumber{1} << 32;
  struct Case {
    LineNumber line;
    ErrorCount errors_before;
  };
  const Case cases[] = {{far - 1, 0}, {far, 0}, {far + 1, far - 1}};
  for (const Case& c : cases) {
    TranslationContext context;
    std::FILE* diagnostics = std::tmpfile();
    ASSERT_NE(nullptr, diagnostics);
    context.diagnostics = diagnostics;
    context.source_name = "t.src";
    context.flags |= ERROR_SEEN;  // output has stopped: no sink is needed
    context.error_count = c.errors_before;
    context.line_number = c.line;
    refer_forward(context, 3);
    context.line_number = c.line + 5;
    close_label_scope(context, END_OF_SOURCE);
    EXPECT_EQ(c.errors_before + 1, context.error_count) << c.line;
    std::rewind(diagnostics);
    char said[128] = {};
    ASSERT_NE(nullptr, std::fgets(said, sizeof said, diagnostics));
    EXPECT_EQ(diagnostic(c.line, UNDEFINED_LABEL), said) << c.line;
    std::fclose(diagnostics);
  }
}

}  // namespace
}  // namespace tagwrt
