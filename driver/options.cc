/*
 * Turns command-line words into settings of the translation context. apply_option picks the form,
 * then hands the text after "=" to parse_first_value or set_prefix, or flips the HEX_LABELS bit
 * itself. is_option runs the same tests without touching a context, so a form added to one must be
 * added to the other. An INVALID outcome leaves the context as it was.
 */
#include "driver/options.h"

#include <limits>

#include "driver/ascii.h"
#include "translate/fatal.h"

namespace tagwrt {
namespace {

// True when the argument starts with the letter (either case) and "=".
bool has_key(std::string_view argument, char letter) {
  return argument.size() >= 2 && fold_case(argument[0]) == letter &&
         argument[1] == '=';
}

// The exact length matters: "+xx" is not a switch and falls through to being a file specification.
bool is_switch(std::string_view argument, char sign) {
  return argument.size() == 2 && argument[0] == sign &&
         fold_case(argument[1]) == 'x';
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
  return has_key(argument, 's') || has_key(argument, 'p') ||
         is_switch(argument, '+') || is_switch(argument, '-');
}

OptionOutcome apply_option(TranslationContext& context,
                           std::string_view argument) {
  if (has_key(argument, 's')) {
    const std::optional<std::uint16_t> value =
        parse_first_value(argument.substr(2));
    if (!value) return OptionOutcome::INVALID;
    context.label_counter = *value;
    return OptionOutcome::APPLIED;
  }
  if (has_key(argument, 'p')) return set_prefix(context, argument.substr(2));
  if (is_switch(argument, '+')) {
    context.flags |= HEX_LABELS;
    return OptionOutcome::APPLIED;
  }
  if (is_switch(argument, '-')) {
    context.flags &= ~HEX_LABELS;
    return OptionOutcome::APPLIED;
  }
  return OptionOutcome::NOT_AN_OPTION;
}

}  // namespace tagwrt
