// Where a marker stands in its source and the label it became: what a
// translation tells a program that shows the labels beside the source (the
// language server), so that nothing else reads the markers a second time.
#ifndef TAGWRT_TRANSLATE_MARKER_SITE_H_
#define TAGWRT_TRANSLATE_MARKER_SITE_H_

#include <cstdint>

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

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_MARKER_SITE_H_
