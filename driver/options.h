// The options: s= (next label number), p= (prefix), +x and -x (hexadecimal).
#ifndef TAGWRT_DRIVER_OPTIONS_H_
#define TAGWRT_DRIVER_OPTIONS_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "translate/context.h"

namespace tagwrt {

enum class OptionOutcome {
  NOT_AN_OPTION,  // a file specification
  APPLIED,
  INVALID,  // "Invalid command-line argument: %s"
};

// True when the argument is one of the options, valid or not: it names no
// file.
bool is_option(std::string_view argument);

// Tests the argument against the options in order (s=, p=, +x, -x) and
// applies the first that matches to the context.
OptionOutcome apply_option(TranslationContext& context,
                           std::string_view argument);

// The number after "s=": blanks and tabs first, then 0x... hexadecimal,
// 0 and an octal digit for octal, else decimal. Empty when the digits do not
// reach the end of the text, overflow 32 bits, or leave 0 in the low 16 bits.
std::optional<std::uint16_t> parse_first_value(std::string_view text);

}  // namespace tagwrt

#endif  // TAGWRT_DRIVER_OPTIONS_H_
