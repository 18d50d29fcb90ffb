/*
 * Runs a table of small sources through translate_text, once for each scan way, and compares the
 * recorded sites with lists written out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/translate_fixture.h"
#include "translate/context.h"

namespace tagwrt {
namespace {

// Each marker's line, column and label, as the translation has them, the
// plain way and the fast way alike: what a program that shows labels gets.
TEST(MarkerSites, WhereEachMarkerStandsAndWhatItBecame) {
  struct Case {
    const char* what;
    std::string source;
    // In source order; the vectors are compared whole, so a missing, extra or misplaced site fails
    // too.
    std::vector<MarkerSite> want;
  };
  // Columns count source bytes: the two backslashes dropped before ";" still count, so ^5 is at
  // 15, not 13. A refused line applies none of its markers: after the 600 x's, ^2 gets label 1,
  // and <1 after the invalid byte finds no definition.
  const Case cases[] = {
      {"definitions and references both ways",
       "^1: nop\n\tjmp >2\n\tjmp <1\n^2: ret\n",
       {{1, 0, '^', 1, 1},
        {2, 5, '>', 2, 2},
        {3, 5, '<', 1, 1},
        {4, 0, '^', 2, 2}}},
      {"escaped markers and comments are no markers",
       "\tdb '\\^1' ; <1 >2\n^3:\tjmp <3 ; ^4\n",
       {{2, 0, '^', 3, 1}, {2, 8, '<', 3, 1}}},
      {"after an escaped semicolon, the source's own column",
       "\tdb '\\;', '\\;' ^5 <5\n",
       {{1, 15, '^', 5, 1}, {1, 18, '<', 5, 1}}},
      {"an undefined reference gets no label",
       "\tjmp <7\n^!\n\tjmp >1\n",
       {{1, 5, '<', 7, 0}, {3, 5, '>', 1, 1}}},
      {"a line too long to translate has no sites",
       std::string(600, 'x') + " ^1\n^2\n",
       {{2, 0, '^', 2, 1}}},
      {"a line with an invalid byte has none either",
       "^1 \xe9 <1\n\t<1\n",
       {{2, 1, '<', 1, 0}}},
  };
  for (const Case& c : cases) {
    for (ScanWay way : {ScanWay::PLAIN, ScanWay::FAST}) {
      // Fresh for each run, since the label counter outlives a file and the expected labels start
      // from 1.
      TranslationContext context;
      const Translation t =
          translate_text(context, c.source, {.way = way, .sites = true});
      EXPECT_EQ(c.want, t.sites)
          << c.what << (way == ScanWay::FAST ? " (fast)" : " (plain)");
    }
  }
}

}  // namespace
}  // namespace tagwrt
