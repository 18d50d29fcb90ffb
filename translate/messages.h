// The messages of line diagnostics, "name(line): message", each written
// once here: the tool, its tests and its fuzzers all use these.
#ifndef TAGWRT_TRANSLATE_MESSAGES_H_
#define TAGWRT_TRANSLATE_MESSAGES_H_

#include <string_view>

namespace tagwrt {

inline constexpr std::string_view INVALID_CHARACTER = "Invalid character";
inline constexpr std::string_view LINE_TOO_LONG = "Line too long";
inline constexpr std::string_view UNDEFINED_LABEL =
    "Reference to undefined label";
inline constexpr std::string_view TOO_MANY_LABELS = "Too many labels";
inline constexpr std::string_view READ_ERROR = "Read error";

// Every message above, for checks that must know them all.
inline constexpr std::string_view LINE_MESSAGES[] = {
    INVALID_CHARACTER, LINE_TOO_LONG, UNDEFINED_LABEL, TOO_MANY_LABELS,
    READ_ERROR};

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_MESSAGES_H_
