#include "driver/command_word.h"

#include <gtest/gtest.h>

#include <string>

namespace tagwrt {
namespace {

// One reading of every kind of word, for the run and the look-ahead alike:
// a word read differently by the two would let the look-ahead miss a
// source that the run then overwrites.
TEST(ReadCommandWord, TellsJobfilesOptionsAndFileSpecifications) {
  struct Case {
    std::string word;
    WordKind kind;
    std::string name, destination;
    bool has_comma, ends_in_comma;
  };
  const auto J = WordKind::JOBFILE;
  const auto O = WordKind::OPTION;
  const auto F = WordKind::FILE_SPEC;
  const Case cases[] = {
      {"@build.job", J, "build.job", "", false, false},
      {"@", J, "", "", false, false},
      {"@s=5", J, "s=5", "", false, false},  // "@" comes first
      {"s=5", O, "", "", false, false},
      {"S=junk", O, "", "", false, false},  // invalid, still an option
      {"p=", O, "", "", false, false},
      {"+x", O, "", "", false, false},
      {"-X", O, "", "", false, false},
      {"+xx", F, "+xx", "", false, false},
      {"s", F, "s", "", false, false},
      {"a.src", F, "a.src", "", false, false},
      {"a.src,out.asm", F, "a.src", "out.asm", true, false},
      {"a,b,c", F, "a", "b,c", true, false},  // the first comma cuts
      {"a.src,", F, "a.src", "", true, true},
      {",b", F, "", "b", true, false},
      {".", F, ".", "", false, false},
      {".,f", F, ".", "f", true, false},
      {"a,.", F, "a", ".", true, false},
  };
  for (const Case& c : cases) {
    const CommandWord read = read_command_word(c.word);
    EXPECT_EQ(c.kind, read.kind) << c.word;
    EXPECT_EQ(c.name, read.name) << c.word;
    EXPECT_EQ(c.destination, read.destination) << c.word;
    EXPECT_EQ(c.has_comma, read.has_comma) << c.word;
    EXPECT_EQ(c.ends_in_comma, ends_in_its_comma(read)) << c.word;
  }
}

// A word the run has taken for a file specification is split at its first
// comma whatever it looks like.
TEST(ReadFileSpec, SplitsAnyWordAtItsFirstComma) {
  const CommandWord read = read_file_spec("p=a,b,c");
  EXPECT_EQ(WordKind::FILE_SPEC, read.kind);
  EXPECT_EQ("p=a", read.name);
  EXPECT_EQ("b,c", read.destination);
  EXPECT_TRUE(read.has_comma);
}

}  // namespace
}  // namespace tagwrt
