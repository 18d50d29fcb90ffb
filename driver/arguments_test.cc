/*
 * Checks how read_word cuts a text into words: each text goes through a temporary file, is read to
 * its end, and the words gathered are compared with those wanted.
 */
#include "driver/arguments.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tagwrt {
namespace {

std::vector<std::string> words_of(const std::string& text) {
  std::FILE* file = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  std::vector<std::string> words;
  std::string word;
  WordEnd end;
  JobfileInput input = jobfile_input(file);
  do {
    end = read_word(input, word);
    // The last word can come with END_OF_FILE, as "last" does; after trailing white space it is
    // empty and skipped.
    if (!word.empty()) words.push_back(word);
  } while (end == WordEnd::MORE);
  std::fclose(file);
  EXPECT_EQ(WordEnd::END_OF_FILE, end) << text;
  return words;
}

TEST(ReadWord, SplitsAtWhiteSpaceAndHighBytes) {
  using Words = std::vector<std::string>;
  struct Case {
    std::string text;
    Words want;
  };
  // In "\x80\x81x", 0x80 begins a word and 0x81 ends it and is dropped. The 100000 bytes span 25
  // pieces of 4096, so that word is joined across reads.
  const Case cases[] = {
      {"p=L a.src\nb.src\n", {"p=L", "a.src", "b.src"}},
      {"", {}},
      {" \t\n\v\f\r ", {}},
      {"last", {"last"}},
      {"a\r\nb\x1a c", {"a", "b\x1a", "c"}},
      {"a\x80"
       "b",
       {"a", "b"}},
      {"a \x80"
       "b",
       {"a",
        "\x80"
        "b"}},
      {"\x80\x81x", {"\x80", "x"}},
      {"na\xc3\xafve",
       {"na",
        "\xaf"
        "ve"}},
      {"\"a b\" #c", {"\"a", "b\"", "#c"}},
      {std::string(100, 'w'), {std::string(100, 'w')}},
      {std::string(100000, 'w') + " x", {std::string(100000, 'w'), "x"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.want, words_of(c.text)) << c.text.substr(0, 40);
  }
}

}  // namespace
}  // namespace tagwrt
