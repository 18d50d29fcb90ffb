/*
 * Reads members of a message without throwing, and writes JSON as text. The typed reads go through
 * member, so a missing object, a missing key and a wrong type all come back as nullopt.
 */
#include "lsp/json.h"

#include <limits>

namespace tagwrt {

// Taking nullptr lets calls be nested: a missing outer member makes the inner one missing too.
const Json* member(const Json* object, std::string_view key) {
  if (object == nullptr || !object->is_object()) return nullptr;
  const auto found = object->find(key);
  return found == object->end() ? nullptr : &*found;
}

std::optional<std::string> string_member(const Json* object,
                                         std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<std::uint32_t> count_member(const Json* object,
                                          std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr) return std::nullopt;
  constexpr auto most = std::numeric_limits<std::int32_t>::max();
  if (value->is_number_unsigned()) {
    const auto count = value->get<std::uint64_t>();
    // 2147483647 is taken, 2147483648 is not.
    if (count <= static_cast<std::uint64_t>(most)) {
      return static_cast<std::uint32_t>(count);
    }
  } else if (value->is_number_integer()) {
    // The parser stores numbers of 0 or more as unsigned, so a signed one is negative or was built
    // in code.
    const auto count = value->get<std::int64_t>();
    if (count >= 0 && count <= most) return static_cast<std::uint32_t>(count);
  }
  return std::nullopt;
}

std::string json_text(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace tagwrt
