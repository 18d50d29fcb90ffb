#include "translate/notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/translate_fixture.h"
#include "translate/context.h"
#include "translate/messages.h"

namespace tagwrt {
namespace {

// Each marker's line, column and label, as the translation has them, the
// plain way and the fast way alike: what a program that shows labels gets.
TEST(MarkerSites, WhereEachMarkerStandsAndWhatItBecame) {
  struct Case {
    const char* what;
    std::string source;
    std::vector<MarkerSite> want;
  };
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
      {"after an escaped semicolon on a last line without a newline",
       "\tdb '\\;'^5 \\;<5",
       {{1, 8, '^', 5, 1}, {1, 13, '<', 5, 1}}},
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
      TranslationContext context;
      const Translation t =
          translate_text(context, c.source, {.way = way, .notes = true});
      EXPECT_EQ(c.want, t.notes.sites)
          << c.what << (way == ScanWay::FAST ? " (fast)" : " (plain)");
    }
  }
}

// Each diagnostic points at what it is about: the marker, the invalid byte
// (its source column, after escaped semicolons), the reference that made a
// promise never kept, or the whole line.
TEST(NotedDiagnostics, EachPointsAtWhatItIsAbout) {
  struct Case {
    const char* what;
    std::string source;
    std::vector<NotedDiagnostic> want;
  };
  const Case cases[] = {
      {"undefined backward references, each at its marker",
       "\tjmp <1\n\tdb <2, <3\n",
       {{1, UNDEFINED_LABEL, 5, 2},
        {2, UNDEFINED_LABEL, 4, 2},
        {2, UNDEFINED_LABEL, 8, 2}}},
      {"promises never kept, at the reference that made each, by digit",
       "\tjmp >4\n\tjz >2\n\tjnz >4 ; >9\n^!\n\tjmp >1\n",
       {{2, UNDEFINED_LABEL, 4, 2},
        {1, UNDEFINED_LABEL, 5, 2},
        {5, UNDEFINED_LABEL, 5, 2}}},
      {"a promise made twice, at its first reference",
       "\tjmp >1\n jmp  >1\n",
       {{1, UNDEFINED_LABEL, 5, 2}}},
      {"an invalid byte after an escaped semicolon on a last line",
       "\\;\\;\xc3",
       {{1, INVALID_CHARACTER, 4, 1}}},
      {"an invalid byte after an escaped semicolon",
       "^1 db '\\;' \xc3\xa9\n",
       {{1, INVALID_CHARACTER, 11, 1}}},
      {"a line too long is the whole line",
       std::string(600, 'x') + "\n",
       {{1, LINE_TOO_LONG, WHOLE_LINE, 0}}},
  };
  for (const Case& c : cases) {
    for (ScanWay way : {ScanWay::PLAIN, ScanWay::FAST}) {
      TranslationContext context;
      const Translation t =
          translate_text(context, c.source, {.way = way, .notes = true});
      EXPECT_EQ(c.want, t.notes.diagnostics)
          << c.what << (way == ScanWay::FAST ? " (fast)" : " (plain)");
    }
  }
}

// A fresh number taken after the counter ran out is an error at the marker.
TEST(NotedDiagnostics, TooManyLabelsAtTheMarker) {
  TranslationContext context;
  context.label_counter = 65535;
  const Translation t = translate_text(context, "^1 ^2 >3\n", {.notes = true});
  const std::vector<NotedDiagnostic> want = {{1, TOO_MANY_LABELS, 3, 2},
                                             {1, TOO_MANY_LABELS, 6, 2}};
  EXPECT_EQ(want, t.notes.diagnostics);
  EXPECT_EQ(0, t.notes.sites[1].label);
  EXPECT_EQ(65535, t.notes.sites[0].label);
}

}  // namespace
}  // namespace tagwrt
