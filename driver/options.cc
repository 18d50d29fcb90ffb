#include "driver/options.h"

#include <limits>

#include "driver/ascii.h"
#include "translate/fatal.h"

namespace tagwrt {
namespace {

enum class Option { FIRST_VALUE, PREFIX, HEX_ON, HEX_OFF };

// The options, in the order they are tried; the look-ahead (is_option) and
// the run (apply_option) both read this table. A key option is the letter,
// either case, and "=", then its value; a switch is the sign and "x" or
// "X", nothing more.
struct OptionRow {
  Option option;
  char first;  // the letter of a key, in lower case, or the sign of a switch
  bool is_key;
};
constexpr OptionRow OPTIONS[] = {
    {Option::FIRST_VALUE, 's', true},
    {Option::PREFIX, 'p', true},
    {Option::HEX_ON, '+', false},
    {Option::HEX_OFF, '-', false},
};

bool matches(const OptionRow& row, std::string_view argument) {
  if (argument.size() < 2) return false;
  if (row.is_key)
    return fold_case(argument[0]) == row.first && argument[1] == '=';
  return argument.size() == 2 && argument[0] == row.first &&
         fold_case(argument[1]) == 'x';
}

std::optional<Option> find_option(std::string_view argument) {
  for (const OptionRow& row : OPTIONS) {
    if (matches(row, argument)) return row.option;
  }
  return std::nullopt;
}

// Value of ch as a digit of base, or -1.
int digit_value(char ch, unsigned base) {
  int value = -1;
  if (ch >= '0' && ch <= '9') value = ch - '0';
  if (ch >= 'a' && ch <= 'f') value = ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') value = ch - 'A' + 10;
  return value >= 0 && static_cast<unsigned>(value) < base ? value : -1;
}

unsigned choose_base(std::string_view& text) {
  // Only the hexadecimal mark is cut off. The 0 of an octal number stays, as a leading zero adds
  // nothing, and "08" stays decimal because 8 is no octal digit.
  if (text.size() >= 2 && text[0] == '0' && fold_case(text[1]) == 'x') {
    text.remove_prefix(2);
    return 16;
  }
  if (text.size() >= 2 && text[0] == '0' && digit_value(text[1], 8) >= 0) {
    return 8;
  }
  return 10;
}

OptionOutcome set_prefix(TranslationContext& context, std::string_view text) {
  if (text.empty()) return OptionOutcome::INVALID;
  std::string().swap(context.prefix);  // release the old one first
  // This text is in force only for the assignment below; the general one must be back before any
  // other allocation can fail.
  set_out_of_memory_text("\nNo room for new prefix!  Aborting...\n");
  context.prefix.assign(text);
  set_out_of_memory_text(OUT_OF_MEMORY);
  return OptionOutcome::APPLIED;
}

}  // namespace

std::optional<std::uint16_t> parse_first_value(std::string_view text) {
  while (!text.empty() && (text[0] == ' ' || text[0] == '\t')) {
    text.remove_prefix(1);
  }
  const unsigned base = choose_base(text);
  constexpr std::uint32_t LARGEST = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t value = 0;
  for (; !text.empty(); text.remove_prefix(1)) {
    const int digit = digit_value(text[0], base);
    // Tests for overflow before multiplying. In base 10 with value 429496729, digit 5 gives a
    // limit of 429496729 and passes, while digit 6 gives 429496728 and stops the loop.
    if (digit < 0 || value > (LARGEST - digit) / base) break;
    value = value * base + digit;
  }
  const auto low_bits = static_cast<std::uint16_t>(value);
  // Both breaks above leave text unread, so one test covers a bad digit and an overflow. Input
  // without digits, such as "0x", ends with value 0 and is refused here too.
  if (!text.empty() || low_bits == 0) return std::nullopt;
  return low_bits;
}

bool is_option(std::string_view argument) {
  return find_option(argument).has_value();
}

OptionOutcome apply_option(TranslationContext& context,
                           std::string_view argument) {
  const std::optional<Option> option = find_option(argument);
  if (!option) return OptionOutcome::NOT_AN_OPTION;
  switch (*option) {
  case Option::FIRST_VALUE: {
    const std::optional<std::uint16_t> value =
        parse_first_value(argument.substr(2));
    if (!value) return OptionOutcome::INVALID;
    context.label_counter = *value;
    break;
  }
  case Option::PREFIX:
    return set_prefix(context, argument.substr(2));
  case Option::HEX_ON:
    context.flags |= HEX_LABELS;
    break;
  case Option::HEX_OFF:
    context.flags &= ~HEX_LABELS;
    break;
  }
  return OptionOutcome::APPLIED;
}

}  // namespace tagwrt
