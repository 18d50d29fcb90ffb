// The command-line side: the number of "s=" against a plain model of the
// rule, options applied to a context, the split of a file specification
// with its derived destination name, and the jobfile word splitter. The
// first byte chooses the part; the rest is its input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "driver/arguments.h"
#include "driver/filespec.h"
#include "driver/options.h"
#include "fuzz/invariant.h"

namespace {

// The rule as written: blanks and tabs, then a base, then digits to the
// end; a value past 32 bits or with 16 zero low bits is refused.
std::optional<std::uint16_t> model_first_value(std::string_view text) {
  std::size_t i = text.find_first_not_of(" \t");
  if (i == text.npos) return std::nullopt;
  text.remove_prefix(i);
  int base = 10;
  if (text.size() >= 2 && text[0] == '0' &&
      (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.size() >= 2 && text[0] == '0' && text[1] >= '0' &&
             text[1] <= '7') {
    base = 8;
  }
  std::uint64_t value = 0;
  for (char ch : text) {
    const char* digits = "0123456789abcdef";
    const char* at = std::strchr(digits, ch >= 'A' && ch <= 'F' ? ch + 32 : ch);
    if (ch == '\0' || at == nullptr || at - digits >= base) return std::nullopt;
    value = value * base + (at - digits);
    if (value > 0xFFFFFFFF) return std::nullopt;
  }
  if ((value & 0xFFFF) == 0) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

void check_options(std::string_view input) {
  if (tagwrt::parse_first_value(input) != model_first_value(input)) {
    fail("s= value differs from the rule");
  }
  tagwrt::TranslationContext context;
  const std::string argument(input);
  const tagwrt::OptionOutcome outcome = tagwrt::apply_option(context, argument);
  if (outcome == tagwrt::OptionOutcome::APPLIED && context.prefix.empty()) {
    fail("empty prefix");
  }
}

void check_file_spec(std::string_view input) {
  std::string argument(input.substr(0, input.find('\0')));
  const std::string given = argument;
  tagwrt::FileNameBuffer buffer;
  tagwrt::FileSpec spec;
  const std::size_t comma = given.find(',');
  const bool valid = tagwrt::split_file_spec(argument.data(), buffer, spec);
  if (valid != (comma == given.npos || comma + 1 < given.size()))
    fail("validity");
  if (!valid) {
    if (argument != given) fail("invalid argument changed");
    return;
  }
  if (given.compare(0, comma, spec.source) != 0) fail("source name");
  const std::string_view destination = spec.destination;
  if (comma != given.npos) {
    if (destination != given.substr(comma + 1)) fail("destination name");
  } else if (given != ".") {
    if (destination.size() > tagwrt::DERIVED_NAME_STEM_LIMIT + 4)
      fail("derived too long");
    const std::string_view stem = destination.substr(0, destination.size() - 4);
    if (!destination.ends_with(".asm") && !destination.ends_with(".src"))
      fail("extension");
    if (stem.find('.') != stem.npos ||
        given.compare(0, stem.size(), stem) != 0) {
      fail("derived stem");
    }
  }
}

void check_words(std::string_view input) {
  std::FILE* file = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), file);
  std::rewind(file);
  std::string word;
  std::size_t at = 0;  // where in the input the words have been found
  tagwrt::JobfileInput jobfile = tagwrt::jobfile_input(file);
  for (;;) {
    const tagwrt::WordEnd end = tagwrt::read_word(jobfile, word);
    if (!word.empty()) {
      for (std::size_t i = 0; i < word.size(); ++i) {
        const auto ch = static_cast<unsigned char>(word[i]);
        if (ch == ' ' || (ch >= 0x09 && ch <= 0x0D))
          fail("white space in a word");
        if (ch >= 0x80 && i > 0) fail("high byte inside a word");
      }
      const std::size_t found = input.find(word, at);
      if (found == input.npos) fail("word not in the input");
      at = found + word.size();
    }
    if (end != tagwrt::WordEnd::MORE) break;
    if (word.empty()) fail("empty word before the end");
  }
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1,
                               size - 1);
  switch (data[0] % 3) {
  case 0:
    check_options(input);
    break;
  case 1:
    check_file_spec(input);
    break;
  default:
    check_words(input);
    break;
  }
  return 0;
}
