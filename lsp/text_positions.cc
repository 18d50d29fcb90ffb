/*
 * Converts between bytes and client columns by walking a line character by character. Both
 * directions take their steps from character_bytes, so they agree on where characters begin and on
 * malformed bytes, which are stepped over one at a time.
 */
#include "lsp/text_positions.h"

namespace tagwrt {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The units a character of this many bytes takes.
std::uint32_t units_of(std::size_t bytes, Encoding encoding) {
  if (encoding == Encoding::UTF8) return static_cast<std::uint32_t>(bytes);
  return bytes == 4 ? 2 : 1;  // beyond the first plane: a surrogate pair
}

}  // namespace

std::size_t character_bytes(std::string_view line, std::size_t at) {
  const auto first = static_cast<unsigned char>(line[at]);
  std::size_t length = 1;
  unsigned least = 0;  // the least code point of that length: no overlong
  // 0xC0 and 0xC1 could begin just overlong forms, so they are left out and two bytes need no
  // least value.
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    least = 0x800;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    least = 0x10000;
  } else {
    return 1;
  }
  if (line.size() - at < length) return 1;
  // Keeps the code bits of the first byte: for E2 82 AC the mask is 0x0F, which leaves 2, and the
  // loop makes 0x20AC.
  unsigned code = first & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(line[at + i]);
    if (!is_continuation(byte)) return 1;
    code = code << 6 | (byte & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return 1;
  }
  return length;
}

std::uint32_t units_before(std::string_view line, std::size_t byte,
                           Encoding encoding) {
  if (encoding == Encoding::UTF8) return static_cast<std::uint32_t>(byte);
  std::uint32_t units = 0;
  for (std::size_t at = 0; at < byte;) {
    const std::size_t bytes = character_bytes(line, at);
    units += units_of(bytes, encoding);
    at += bytes;
  }
  return units;
}

std::size_t byte_at(std::string_view line, std::uint32_t units,
                    Encoding encoding) {
  std::uint32_t counted = 0;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t bytes = character_bytes(line, at);
    const std::uint32_t next = counted + units_of(bytes, encoding);
    // A position inside a character stays at its start: unit 1 of a surrogate pair gives the
    // pair's first byte.
    if (next > units) return at;
    counted = next;
    at += bytes;
  }
  return at;
}

}  // namespace tagwrt
