#include "lsp/document.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tagwrt {
namespace {

using Starts = std::vector<std::uint32_t>;

// Lines as the client counts them: LF, CR LF and a CR alone each end one;
// the translation's own lines, by LF alone, are kept where they differ.
TEST(Document, CountsLinesAsTheClientDoes) {
  struct Case {
    std::string text;
    Starts lines, translation_lines;
  };
  const Case cases[] = {
      {"", {0}, {}},
      {"a\nb\n", {0, 2, 4}, {}},
      {"a\r\nb", {0, 3}, {}},
      {"a\rb\r\nc\n", {0, 2, 5, 7}, {0, 5, 7}},
      {"\r\r\n\n", {0, 1, 3, 4}, {0, 3, 4}},
      {"0123456\r\n89abcdef\r\rx", {0, 9, 18, 19}, {0, 9}},
  };
  for (const Case& c : cases) {
    Document document;
    set_text(document, c.text);
    EXPECT_EQ(c.lines, document.line_starts) << c.text;
    EXPECT_EQ(c.translation_lines, document.translation_starts) << c.text;
  }
}

// An edit anywhere, of any size, with line ends of every kind on both
// sides of it and in it: the lines found again around it are those of
// the new text as a whole.
TEST(Document, FindsTheLinesAroundAnEditAsInTheWholeText) {
  std::mt19937 random(3);
  const std::string pieces[] = {"\n", "\r", "\r\n", "ab", "^1 <1", "\t;x"};
  const auto text_of = [&](std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += pieces[random() % 6];
    return text;
  };
  for (int round = 0; round < 3000; ++round) {
    Document document;
    set_text(document, text_of(random() % 40));
    for (int step = 0; step < 4; ++step) {
      const std::size_t size = document.text.size() + 1;
      std::size_t first = random() % size, last = random() % size;
      if (last < first) std::swap(first, last);
      replace_bytes(document, first, last, text_of(random() % 6));
      Document whole;
      set_text(whole, document.text);
      ASSERT_EQ(whole.line_starts, document.line_starts) << document.text;
      ASSERT_EQ(whole.translation_starts, document.translation_starts);
    }
  }
}

}  // namespace
}  // namespace tagwrt
