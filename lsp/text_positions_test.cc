/*
 * Checks the column conversions in both directions and both encodings. A table covers positions at
 * the start of a character, where going there and back must agree. A second test covers positions
 * inside a character and past the line's end, where byte_at has to settle on a boundary.
 */
#include "lsp/text_positions.h"

#include <gtest/gtest.h>

#include <string>

namespace tagwrt {
namespace {

// Columns both ways, over well-formed characters of every length and
// bytes that belong to none.
TEST(TextPositions, UnitsOfEachEncoding) {
  struct Case {
    const char* what;
    std::string line;
    std::size_t byte;  // a character's first byte
    std::uint32_t utf16;
  };
  // Each byte is the offset of '<'. In the malformed rows both columns are equal, since each stray
  // byte counts as one unit; the four-byte character has 5 bytes before '<' but 3 units.
  const Case cases[] = {
      {"ASCII", "\tjmp <1", 5, 5},
      {"two bytes", "\xc3\xa9 <1", 3, 2},
      {"three bytes", "\xe2\x82\xac <1", 4, 2},
      {"four bytes: a surrogate pair", "\xf0\x9f\x98\x80 <1", 5, 3},
      {"a stray continuation byte", "\x80 <1", 2, 2},
      {"a sequence cut short", "\xe2\x82 <1", 3, 3},
      {"an overlong form", "\xc0\xaf <1", 3, 3},
      {"a surrogate in UTF-8", "\xed\xa0\x80 <1", 4, 4},
      {"above U+10FFFF", "\xf4\x90\x80\x80 <1", 5, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.utf16, units_before(c.line, c.byte, Encoding::UTF16)) << c.what;
    EXPECT_EQ(c.byte, units_before(c.line, c.byte, Encoding::UTF8)) << c.what;
    EXPECT_EQ(c.byte, byte_at(c.line, c.utf16, Encoding::UTF16)) << c.what;
    EXPECT_EQ(c.byte, byte_at(c.line, c.byte, Encoding::UTF8)) << c.what;
  }
}

TEST(TextPositions, InsideACharacterAndPastTheEnd) {
  const std::string line = "\xf0\x9f\x98\x80x";
  EXPECT_EQ(0u, byte_at(line, 1, Encoding::UTF16));  // between the pair
  EXPECT_EQ(0u, byte_at(line, 2, Encoding::UTF8));
  EXPECT_EQ(line.size(), byte_at(line, 40, Encoding::UTF16));
  EXPECT_EQ(4u, character_bytes(line, 0));
  EXPECT_EQ(1u, character_bytes(line, 1));
}

}  // namespace
}  // namespace tagwrt
