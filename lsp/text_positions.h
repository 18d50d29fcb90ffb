// Columns as the editor counts them. The translation counts bytes; a
// client counts UTF-8 bytes or UTF-16 code units, as the two agreed at
// initialize. A byte that does not belong to a well-formed UTF-8
// character counts as one unit either way.
#ifndef TAGWRT_LSP_TEXT_POSITIONS_H_
#define TAGWRT_LSP_TEXT_POSITIONS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tagwrt {

enum class Encoding { UTF8, UTF16 };

// The bytes of the character that starts at line[at]: 1 to 4, 1 for a
// byte that does not start a well-formed UTF-8 character.
std::size_t character_bytes(std::string_view line, std::size_t at);

// The units of line[0, byte), byte at most line.size().
std::uint32_t units_before(std::string_view line, std::size_t byte,
                           Encoding encoding);

// The byte where the character at units stands: the first byte of the
// character that the position falls in, or line.size() past the end.
std::size_t byte_at(std::string_view line, std::uint32_t units,
                    Encoding encoding);

}  // namespace tagwrt

#endif  // TAGWRT_LSP_TEXT_POSITIONS_H_
