// Where the lines of a text start, as the scanner counts lines (each ends
// in an LF), found 64 bytes at a time by the block way in use. For a
// reader of many lines at once, such as the language server.
#ifndef TAGWRT_TRANSLATE_LINE_STARTS_H_
#define TAGWRT_TRANSLATE_LINE_STARTS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tagwrt {

// Adds to starts the start of each line that begins in text(from, to]:
// the byte after each LF of text[from, to).
void find_lf_line_starts(std::string_view text, std::size_t from,
                         std::size_t to, std::vector<std::uint32_t>& starts);

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_LINE_STARTS_H_
