#include "driver/write_guard.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tagwrt {
namespace {

// The destination asked about, and the files and streams it may meet.
const FileIdentity TARGET{0, 1, 7};
const SourceKey A{SourceKind::FILE, {0, 2, 7}};
const SourceKey B{SourceKind::FILE, {0, 3, 7}};
const SourceKey INPUT{SourceKind::STANDARD_INPUT, {}};
const SourceKey OTHER{SourceKind::OTHER, {}};

struct Earlier {
  SourceKey source;
  Route route;
};

// What the guard knows of TARGET before the question, and the answer for
// each route, in the order DERIVED_NAME, GIVEN_NAME, STANDARD_OUTPUT.
struct Case {
  const char* what;
  std::vector<Earlier> written;  // translations into TARGET, in order
  bool read = false;             // TARGET was read as a source or jobfile
  bool named = false;            // the command line names TARGET as a source
  SourceKey source;              // of the translation asked about
  std::array<bool, 3> may;
};

constexpr Route ROUTES[] = {Route::DERIVED_NAME, Route::GIVEN_NAME,
                            Route::STANDARD_OUTPUT};

TEST(WriteGuard, EveryRouteAgainstEverythingKnownOfTheFile) {
  using R = Route;
  const Case cases[] = {
      {"nothing known", {}, false, false, A, {true, true, true}},
      {"read by the run", {}, true, false, A, {false, false, false}},
      {"named as a source", {}, false, true, A, {false, true, true}},
      {"by name for the same source",
       {{A, R::GIVEN_NAME}},
       false,
       false,
       A,
       {true, true, true}},
      {"by derived name for the same source",
       {{A, R::DERIVED_NAME}},
       false,
       false,
       A,
       {true, true, true}},
      {"by name for another source",
       {{B, R::GIVEN_NAME}},
       false,
       false,
       A,
       {false, false, false}},
      {"by derived name for another source",
       {{B, R::DERIVED_NAME}},
       false,
       false,
       A,
       {false, false, false}},
      {"through standard output for the same source",
       {{A, R::STANDARD_OUTPUT}},
       false,
       false,
       A,
       {true, true, true}},
      {"through standard output for another source",
       {{B, R::STANDARD_OUTPUT}},
       false,
       false,
       A,
       {false, false, true}},
      {"through standard output for two sources, the first asks again",
       {{A, R::STANDARD_OUTPUT}, {B, R::STANDARD_OUTPUT}},
       false,
       false,
       A,
       {false, false, true}},
      {"standard input by name, standard input again",
       {{INPUT, R::GIVEN_NAME}},
       false,
       false,
       INPUT,
       {true, true, true}},
      {"standard input by name, then a file",
       {{INPUT, R::GIVEN_NAME}},
       false,
       false,
       A,
       {false, false, false}},
      {"a file by name, then standard input",
       {{A, R::GIVEN_NAME}},
       false,
       false,
       INPUT,
       {false, false, false}},
      {"another stream is never the same source",
       {{OTHER, R::GIVEN_NAME}},
       false,
       false,
       OTHER,
       {false, false, false}},
  };
  for (const Case& c : cases) {
    WriteGuard guard;
    if (c.read) remember_file(guard.read, TARGET);
    if (c.named) remember_file(guard.named_sources, TARGET);
    for (const Earlier& earlier : c.written) {
      remember_written(guard, TARGET, earlier.source, earlier.route);
    }
    for (std::size_t r = 0; r < std::size(ROUTES); ++r) {
      EXPECT_EQ(c.may[r], may_write(guard, TARGET, c.source, ROUTES[r]))
          << c.what << ", route " << r;
    }
    // What the guard knows of one file says nothing of another.
    for (Route route : ROUTES) {
      EXPECT_TRUE(may_write(guard, {0, 1, 8}, c.source, route)) << c.what;
    }
  }
}

}  // namespace
}  // namespace tagwrt
