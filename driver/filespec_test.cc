/*
 * Checks the derived names at the edges of the length limit, and the splitting of arguments, on
 * writable copies because split_file_spec cuts its argument in place.
 */
#include "driver/filespec.h"

#include <gtest/gtest.h>

#include <string>

namespace tagwrt {
namespace {

TEST(DeriveDestinationName, ReplacesEverythingFromTheFirstDot) {
  struct Case {
    std::string source, want;
  };
  // The first dot counts even in a directory name, so "lib.old/prog.src" gives "lib.asm". With 95
  // characters before ".asm", the limit leaves no extension to see, and ".asm" is added again.
  const Case cases[] = {
      {"prog.SRC", "prog.asm"},
      {"prog.asm", "prog.src"},
      {"PROG.ASM", "PROG.src"},
      {"prog.Asm", "prog.src"},
      {"prog", "prog.asm"},
      {"prog.", "prog.asm"},
      {"prog.asmx", "prog.asm"},
      {"prog.asm.bak", "prog.asm"},
      {"a.b.c", "a.asm"},
      {"lib.old/prog.src", "lib.asm"},
      {".asm", ".src"},
      {"", ".asm"},
      {std::string(100, 'x'), std::string(95, 'x') + ".asm"},
      {std::string(95, 'x') + ".asm", std::string(95, 'x') + ".asm"},
      // The cut makes ".as" of ".asm": the name comes out as the source's.
      {std::string(92, 'x') + ".asm", std::string(92, 'x') + ".asm"},
  };
  for (const Case& c : cases) {
    FileNameBuffer buffer;
    EXPECT_EQ(c.want, derive_destination_name(c.source, buffer)) << c.source;
  }
}

TEST(SplitFileSpec, CutsAtTheFirstComma) {
  struct Case {
    std::string argument, source, destination;
  };
  // Later commas stay in the destination, even one at the end. ".." is not a standard stream: its
  // stem is empty, which leaves just ".asm".
  const Case cases[] = {
      {"a.src", "a.src", "a.asm"},
      {"a.src,out,x", "a.src", "out,x"},
      {"a.src,out,", "a.src", "out,"},
      {"prog.src,.", "prog.src", "."},
      {".", ".", "."},
      {".,.", ".", "."},
      {".,out.asm", ".", "out.asm"},
      {"..", "..", ".asm"},
      {",out", "", "out"},
  };
  for (const Case& c : cases) {
    std::string argument = c.argument;
    FileNameBuffer buffer;
    FileSpec spec;
    ASSERT_TRUE(split_file_spec(argument.data(), buffer, spec)) << c.argument;
    // The source is compared up to its terminator, so this also shows that the comma was cut.
    EXPECT_EQ(c.source, spec.source) << c.argument;
    EXPECT_EQ(c.destination, spec.destination) << c.argument;
  }
}

TEST(SplitFileSpec, RefusesACommaAtTheEnd) {
  for (std::string argument : {"prog.src,", ","}) {
    const std::string before = argument;
    FileNameBuffer buffer;
    FileSpec spec;
    EXPECT_FALSE(split_file_spec(argument.data(), buffer, spec)) << before;
    // c_str() makes the comparison stop at the first terminator; a comma overwritten by one would
    // make the text shorter than before.
    EXPECT_EQ(before, argument.c_str());
  }
}

}  // namespace
}  // namespace tagwrt
