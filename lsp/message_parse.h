// Reading a message's JSON. The library reads a string a byte at a time,
// which for the whole text of a large document is most of what a change
// costs: strings longer than LONG_STRING are decoded here instead, 64
// bytes a step, and moved into the value the library makes of the rest.
#ifndef TAGWRT_LSP_MESSAGE_PARSE_H_
#define TAGWRT_LSP_MESSAGE_PARSE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "lsp/json.h"

namespace tagwrt {

inline constexpr std::size_t LONG_STRING = 4096;

// The value of body, or a discarded one where body is no JSON. The first
// long string is decoded into room, whose memory (a text the server no
// longer needs) is taken over, already in the process's pages.
Json parse_message(std::string_view body, std::string& room);

// Decodes the text between a JSON string's quotes into out. False, and out
// unspecified, where the text is no JSON string: a control character, an
// unknown escape, a lone surrogate or bytes that are not UTF-8.
bool decode_json_string(std::string_view raw, std::string& out);

}  // namespace tagwrt

#endif  // TAGWRT_LSP_MESSAGE_PARSE_H_
