// The JSON library the server reads and writes its messages with, and
// reads that answer "missing" instead of throwing: a message of any shape
// gets its answer.
#ifndef TAGWRT_LSP_JSON_H_
#define TAGWRT_LSP_JSON_H_

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tagwrt {

using Json = nlohmann::json;

// The member key of object, nullptr where object is none or lacks it.
const Json* member(const Json* object, std::string_view key);

std::optional<std::string> string_member(const Json* object,
                                         std::string_view key);

// A member that is an integer of 0 or more, up to the protocol's uinteger.
std::optional<std::uint32_t> count_member(const Json* object,
                                          std::string_view key);

// The text of value, never throwing: bytes that are not UTF-8 are replaced.
std::string json_text(const Json& value);

}  // namespace tagwrt

#endif  // TAGWRT_LSP_JSON_H_
