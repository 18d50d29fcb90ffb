#include "lsp/message_parse.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tagwrt {
namespace {

// A string decoded here is what the library decodes, and one it refuses
// is refused: escapes of every kind, characters of every length, bytes
// that are no UTF-8, control characters and lone surrogates, in strings
// short and long.
TEST(MessageParse, DecodesStringsAsTheLibraryDoes) {
  const std::string pieces[] = {
      "plain text ",    "\\t",      "\\n",
      "\\\"",           "\\\\",     "\\/",
      "\\b\\f\\r",      "\\u00e9",  "\\u20AC",
      "\\ud83d\\ude00", "\xc3\xa9", "\xf0\x9f\x98\x80",
      "\\ud83d",        "\\udc00x", "\\x",
      "\x01",           "\xff",     "\xc3",
      "\\u12"};
  std::mt19937 random(5);
  for (int round = 0; round < 20000; ++round) {
    std::string raw;
    // Long ones too: whole blocks, escapes across their ends.
    const int count = static_cast<int>(random() % (round % 4 == 0 ? 300 : 12));
    for (int i = 0; i < count; ++i) raw += pieces[random() % std::size(pieces)];
    const Json library = Json::parse('"' + raw + '"', nullptr, false);
    std::string decoded;
    const bool ok = decode_json_string(raw, decoded);
    ASSERT_EQ(!library.is_discarded(), ok) << raw;
    if (ok) {
      ASSERT_EQ(library.get<std::string>(), decoded) << raw;
    }
  }
}

// A message with long strings, in values of objects and arrays, beside
// short ones and a member's long name: the same value as the library's,
// also where a string of the client's looks like a stand-in.
TEST(MessageParse, GivesTheLibrarysValueWithLongStrings) {
  const std::string long_text(3 * LONG_STRING, 'x');
  const std::string escaped = "a\\tb\\n" + long_text + "\\u00e9";
  const std::string bodies[] = {
      R"({"text": ")" + escaped + R"(", "n": 1})",
      R"({"a": [")" + long_text + R"(", ")" + escaped + R"("], "b": "s"})",
      R"({")" + long_text + R"(": 2})",
      R"({"x": "\u00000", "text": ")" + long_text + R"("})",
      R"({"text": ")" + long_text + R"(\u0001", "broken": )",
      R"(")" + escaped + R"(")",
  };
  for (const std::string& body : bodies) {
    const Json library = Json::parse(body, nullptr, false);
    std::string room(100, 'r');
    const Json parsed = parse_message(body, room);
    ASSERT_EQ(library.is_discarded(), parsed.is_discarded()) << body.size();
    if (!library.is_discarded()) {
      EXPECT_EQ(library, parsed);
    }
  }
}

}  // namespace
}  // namespace tagwrt
