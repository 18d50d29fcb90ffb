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

// How the command line names TARGET, which the destination reaches by
// the name "out.asm".
enum Named {
  NOT_NAMED,
  SOURCE_BY_ANOTHER_NAME,  // "b.src", a link to it, say
  SOURCE_BY_THE_SAME_NAME,
  JOBFILE,
  SOMETHING_UNKNOWN,  // TARGET is not named, but a named file went untold
};

// What the guard knows of TARGET before the question, and the answer for
// each route, in the order DERIVED_NAME, GIVEN_NAME, STANDARD_OUTPUT.
struct Case {
  const char* what;
  std::vector<Earlier> written;  // translations into TARGET, in order
  bool read = false;             // TARGET was read as a source or jobfile
  Named named = NOT_NAMED;
  SourceKey source;  // of the translation asked about
  std::array<bool, 3> may;
  std::uint64_t size = 1;  // what TARGET holds
};

void name_target(WriteGuard& guard, Named named) {
  switch (named) {
  case NOT_NAMED:
    break;
  case SOURCE_BY_ANOTHER_NAME:
    name_source(guard, TARGET, "b.src");
    break;
  case SOURCE_BY_THE_SAME_NAME:
    name_source(guard, TARGET, "out.asm");
    break;
  case JOBFILE:
    name_jobfile(guard, TARGET);
    break;
  case SOMETHING_UNKNOWN:
    guard.unknown = true;
    break;
  }
}

// The key the run gives a source as it opens it: a file is remembered as
// read, standard input is one source, any other stream a new one.
SourceKey opened(WriteGuard& guard, const SourceKey& source) {
  switch (source.kind) {
  case SourceKind::FILE:
    return key_of_source(guard, nullptr,
                         FileFacts{FileKind::REGULAR, source.file, 1});
  case SourceKind::STANDARD_INPUT:
    return key_of_source(guard, stdin, FileFacts{FileKind::OTHER, {}, 0});
  case SourceKind::OTHER:
    break;
  }
  return key_of_source(guard, nullptr, FileFacts{FileKind::OTHER, {}, 0});
}

constexpr Route ROUTES[] = {Route::DERIVED_NAME, Route::GIVEN_NAME,
                            Route::STANDARD_OUTPUT};

TEST(WriteGuard, EveryRouteAgainstEverythingKnownOfTheFile) {
  using R = Route;
  const Case cases[] = {
      {"nothing known", {}, false, NOT_NAMED, A, {true, true, true}},
      {"read by the run", {}, true, NOT_NAMED, A, {false, false, false}},
      {"read by the run as a source it names",
       {},
       true,
       SOURCE_BY_THE_SAME_NAME,
       A,
       {false, false, false}},
      {"named as a source by another name",
       {},
       false,
       SOURCE_BY_ANOTHER_NAME,
       A,
       {false, false, false}},
      {"named as a source by the name it is written by",
       {},
       false,
       SOURCE_BY_THE_SAME_NAME,
       A,
       {false, true, false}},
      {"named as a jobfile", {}, false, JOBFILE, A, {false, false, false}},
      {"a jobfile written before",
       {{A, R::GIVEN_NAME}},
       false,
       JOBFILE,
       A,
       {false, false, false}},
      {"a named file went untold",
       {},
       false,
       SOMETHING_UNKNOWN,
       A,
       {false, false, false}},
      {"a named file went untold, an empty file",
       {},
       false,
       SOMETHING_UNKNOWN,
       A,
       {true, true, true},
       0},
      {"a named file went untold, a file this run wrote",
       {{A, R::GIVEN_NAME}},
       false,
       SOMETHING_UNKNOWN,
       A,
       {true, true, true}},
      {"by name for the same source",
       {{A, R::GIVEN_NAME}},
       false,
       NOT_NAMED,
       A,
       {true, true, true}},
      {"by derived name for the same source",
       {{A, R::DERIVED_NAME}},
       false,
       NOT_NAMED,
       A,
       {true, true, true}},
      {"by name for another source",
       {{B, R::GIVEN_NAME}},
       false,
       NOT_NAMED,
       A,
       {false, false, false}},
      {"by derived name for another source",
       {{B, R::DERIVED_NAME}},
       false,
       NOT_NAMED,
       A,
       {false, false, false}},
      {"through standard output for the same source",
       {{A, R::STANDARD_OUTPUT}},
       false,
       NOT_NAMED,
       A,
       {true, true, true}},
      {"through standard output for another source",
       {{B, R::STANDARD_OUTPUT}},
       false,
       NOT_NAMED,
       A,
       {false, false, true}},
      {"through standard output for two sources, the first asks again",
       {{A, R::STANDARD_OUTPUT}, {B, R::STANDARD_OUTPUT}},
       false,
       NOT_NAMED,
       A,
       {false, false, true}},
      {"standard input by name, standard input again",
       {{INPUT, R::GIVEN_NAME}},
       false,
       NOT_NAMED,
       INPUT,
       {true, true, true}},
      {"standard input by name, then a file",
       {{INPUT, R::GIVEN_NAME}},
       false,
       NOT_NAMED,
       A,
       {false, false, false}},
      {"a file by name, then standard input",
       {{A, R::GIVEN_NAME}},
       false,
       NOT_NAMED,
       INPUT,
       {false, false, false}},
      {"another stream is never the same source",
       {{OTHER, R::GIVEN_NAME}},
       false,
       NOT_NAMED,
       OTHER,
       {false, false, false}},
  };
  // A and B as the look-ahead found them, or as sources it did not name
  // (a stream, a file after a nested jobfile): the guard keeps the two
  // apart.
  for (const Case& c : cases) {
    for (bool sources_named : {false, true}) {
      WriteGuard guard;
      name_target(guard, c.named);
      if (sources_named) {
        name_source(guard, B.file, "b.src");
        name_source(guard, A.file, "a.src");
      }
      if (c.read) remember_read(guard, TARGET);
      for (const Earlier& earlier : c.written) {
        remember_written(guard, TARGET, opened(guard, earlier.source),
                         earlier.route);
      }
      const SourceKey source = opened(guard, c.source);
      const FileFacts file{FileKind::REGULAR, TARGET, c.size};
      for (std::size_t r = 0; r < std::size(ROUTES); ++r) {
        const Destination destination{
            file, ROUTES[r] == Route::STANDARD_OUTPUT ? "" : "out.asm"};
        EXPECT_EQ(c.may[r], may_write(guard, destination, source, ROUTES[r]))
            << c.what << ", route " << r << (sources_named ? ", named" : "");
      }
      // What the guard knows of one file says nothing of another, unless
      // what it knows is that it cannot tell.
      for (const FileIdentity& id :
           {FileIdentity{0, 1, 8}, FileIdentity{1, 1, 7},
            FileIdentity{0, (std::uint64_t{1} << 32) | 1, 7}}) {
        const FileFacts other{FileKind::REGULAR, id, 1};
        for (Route route : ROUTES) {
          EXPECT_EQ(c.named != SOMETHING_UNKNOWN,
                    may_write(guard, {other, "out.asm"}, source, route))
              << c.what;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tagwrt
