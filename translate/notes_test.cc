#include "translate/notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/translate_fixture.h"
#include "translate/context.h"
#include "translate/messages.h"

namespace tagwrt {
namespace {

// Each marker's place in the source and its label, as the translation has
// them, the plain way and the fast way alike: what a program that shows
// labels gets.
TEST(MarkerSites, WhereEachMarkerStandsAndWhatItBecame) {
  struct Case {
    const char* what;
    std::string source;
    std::vector<MarkerSite> want;
  };
  const Case cases[] = {
      {"definitions and references both ways",
       "^1: nop\n\tjmp >2\n\tjmp <1\n^2: ret\n",
       {{0, 1, '^', 1}, {13, 2, '>', 2}, {21, 1, '<', 1}, {24, 2, '^', 2}}},
      {"escaped markers and comments are no markers",
       "\tdb '\\^1' ; <1 >2\n^3:\tjmp <3 ; ^4\n",
       {{18, 1, '^', 3}, {26, 1, '<', 3}}},
      {"after an escaped semicolon, the source's own column",
       "\tdb '\\;', '\\;' ^5 <5\n",
       {{15, 1, '^', 5}, {18, 1, '<', 5}}},
      {"after an escaped semicolon on a last line without a newline",
       "\tdb '\\;'^5 \\;<5",
       {{8, 1, '^', 5}, {13, 1, '<', 5}}},
      {"an undefined reference gets no label",
       "\tjmp <7\n^!\n\tjmp >1\n",
       {{5, 0, '<', 7}, {16, 1, '>', 1}}},
      {"a line too long to translate has no sites",
       std::string(600, 'x') + " ^1\n^2\n",
       {{604, 1, '^', 2}}},
      {"a line with an invalid byte has none either",
       "^1 \xe9 <1\n\t<1\n",
       {{9, 0, '<', 1}}},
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
      {"undefined after a scope close, which is named",
       "^1 <1\n^!\n\t<1\n^!\n\t<2\n",
       {{3, UNDEFINED_LABEL, 1, 2, 2}, {5, UNDEFINED_LABEL, 1, 2, 4}}},
      {"promises never kept, at the reference that made each, by digit, "
       "with the close",
       "\tjmp >4\n\tjz >2\n\tjnz >4 ; >9\n^!\n\tjmp >1\n",
       {{2, UNDEFINED_LABEL, 4, 2, 4},
        {1, UNDEFINED_LABEL, 5, 2, 4},
        {5, UNDEFINED_LABEL, 5, 2, END_OF_SOURCE}}},
      {"a promise made twice, at its first reference",
       "\tjmp >1\n jmp  >1\n",
       {{1, UNDEFINED_LABEL, 5, 2, END_OF_SOURCE}}},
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

// Past its limit, the notes count diagnostics instead of keeping them;
// the lines of the scope closes are noted in order.
TEST(NotedDiagnostics, KeptUpToTheLimitAndCounted) {
  for (ScanWay way : {ScanWay::PLAIN, ScanWay::FAST}) {
    TranslationContext context;
    std::string source;
    for (int i = 0; i < 10; ++i) source += "\tjmp <3\n^!\n";
    TranslationNotes notes;
    notes.diagnostic_limit = 4;
    context.notes = &notes;
    const Translation t = translate_text(context, source, {.way = way});
    EXPECT_EQ(4u, notes.diagnostics.size());
    EXPECT_EQ(6u, notes.diagnostics_left_out);
    EXPECT_EQ(10u, t.errors);
    EXPECT_EQ((std::vector<std::uint64_t>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20}),
              notes.scope_closes);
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
