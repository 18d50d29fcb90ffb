// What a translation can tell a program that shows the labels beside the
// source (the language server): where each marker stands and the label it
// became, and where each line diagnostic points. Nothing else reads the
// markers a second time.
#ifndef TAGWRT_TRANSLATE_NOTES_H_
#define TAGWRT_TRANSLATE_NOTES_H_

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tagwrt {

// A marker and its digit: two bytes of the source.
inline constexpr std::uint32_t MARKER_LENGTH = 2;

struct MarkerSite {
  std::uint64_t line = 0;    // from 1, as the diagnostics count lines
  std::uint32_t column = 0;  // byte of the marker character, from 0
  char marker = 0;           // '^', '<' or '>'
  std::uint8_t digit = 0;    // 0 to 9
  std::uint16_t label = 0;   // the number it became; 0: none, an error
  bool operator==(const MarkerSite&) const = default;
};

// The column of a diagnostic about the whole line ("Line too long").
inline constexpr std::uint32_t WHOLE_LINE = UINT32_MAX;

// A line diagnostic as the tool writes it, and the bytes it is about: the
// marker, the invalid byte, or the whole line.
struct NotedDiagnostic {
  std::uint64_t line = 0;
  std::string_view message;  // one of LINE_MESSAGES
  std::uint32_t column = WHOLE_LINE;
  std::uint32_t length = 0;
  bool operator==(const NotedDiagnostic&) const = default;
};

struct TranslationNotes {
  std::vector<MarkerSite> sites;             // in the order of the source
  std::vector<NotedDiagnostic> diagnostics;  // in the order reported
  // The column of the reference that made each digit's open promise: a
  // promise never kept is reported there when its scope closes.
  std::array<std::uint32_t, 10> promise_columns{};
};

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_NOTES_H_
