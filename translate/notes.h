// What a translation can tell a program that shows the labels beside the
// source (the language server): where each marker stands and the label it
// became, where each line diagnostic points and which scope close it
// owes to, and where the scopes close. Nothing else reads the markers a
// second time. Places are of a source under 4 GiB, as a program that
// holds its text in memory has.
#ifndef TAGWRT_TRANSLATE_NOTES_H_
#define TAGWRT_TRANSLATE_NOTES_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tagwrt {

// A marker and its digit: two bytes of the source.
inline constexpr std::uint32_t MARKER_LENGTH = 2;

// 8 bytes: a dense source has a marker every three bytes.
struct MarkerSite {
  std::uint32_t offset = 0;  // byte of the marker character in the source
  std::uint16_t label = 0;   // the number it became; 0: none, an error
  char marker = 0;           // '^', '<' or '>'
  std::uint8_t digit = 0;    // 0 to 9
  bool operator==(const MarkerSite&) const = default;
};

// The column of a diagnostic about the whole line ("Line too long").
inline constexpr std::uint32_t WHOLE_LINE = UINT32_MAX;
// The scope that the end of the source closed.
inline constexpr std::uint64_t END_OF_SOURCE = UINT64_MAX;

// A line diagnostic as the tool writes it, and the bytes it is about: the
// marker, the invalid byte, or the whole line.
struct NotedDiagnostic {
  std::uint64_t line = 0;
  std::string_view message;  // one of LINE_MESSAGES
  std::uint32_t column = WHOLE_LINE;
  std::uint32_t length = 0;
  // For a label not found: the line of the "^!" that closed the scope it
  // was looked for in (0: none closed before it), or END_OF_SOURCE for a
  // promise that the end of the source left open.
  std::uint64_t scope_closed = 0;
  bool operator==(const NotedDiagnostic&) const = default;
};

struct TranslationNotes {
  std::vector<MarkerSite> sites;  // in the order of the source
  // The diagnostics in the order reported, up to diagnostic_limit; those
  // past it are only counted.
  std::vector<NotedDiagnostic> diagnostics;
  std::size_t diagnostic_limit = SIZE_MAX;
  std::uint64_t diagnostics_left_out = 0;
  std::vector<std::uint64_t> scope_closes;  // the lines of "^!", in order
};

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_NOTES_H_
