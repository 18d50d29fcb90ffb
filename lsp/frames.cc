#include "lsp/frames.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace tagwrt {
namespace {

constexpr std::string_view LENGTH_FIELD = "content-length:";

// A byte a header's name may hold (a token character of HTTP).
bool in_header_name(char ch) {
  const auto byte = static_cast<unsigned char>(ch);
  return std::isalnum(byte) ||
         std::string_view("!#$%&'*+-.^_`|~").find(ch) != std::string_view::npos;
}

// The length a header line gives, if it is the length header: the last
// "Content-Length:" in it (of any case), at its start or after bytes that
// end no header name, then spaces, digits, nothing else. nullopt where the
// line is another header, SIZE_MAX where the value is no length.
std::optional<std::size_t> length_in(std::string_view line) {
  std::string lower(line);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char ch) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  });
  const std::size_t field = lower.rfind(LENGTH_FIELD);
  if (field == std::string::npos) return std::nullopt;
  if (field > 0 && in_header_name(line[field - 1])) return std::nullopt;
  std::string_view value = line.substr(field + LENGTH_FIELD.size());
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
    value.remove_prefix(1);
  }
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) {
    value.remove_suffix(1);
  }
  if (value.empty() || value.size() > 18) return SIZE_MAX;
  std::size_t length = 0;
  for (char ch : value) {
    if (ch < '0' || ch > '9') return SIZE_MAX;
    length = length * 10 + static_cast<std::size_t>(ch - '0');
  }
  return length;
}

// Bytes used are dropped once they are most of what is held; the room
// stays, for the next message as long (give_back_room returns it).
void forget_taken(FrameReader& reader) {
  if (reader.taken > reader.bytes.size() / 2) {
    reader.bytes.erase(0, reader.taken);
    reader.taken = 0;
  }
}

}  // namespace

void feed_frames(FrameReader& reader, std::string_view bytes) {
  if (reader.skip != 0) {
    const std::size_t dropped = std::min(reader.skip, bytes.size());
    reader.skip -= dropped;
    bytes.remove_prefix(dropped);
  }
  reader.bytes.append(bytes);
}

Frame next_frame(FrameReader& reader, std::string_view& body) {
  forget_taken(reader);
  for (;;) {
    const std::string_view on_hand =
        std::string_view(reader.bytes).substr(reader.taken);
    std::size_t at = 0;
    std::optional<std::size_t> length;
    bool any_header = false;
    for (;;) {
      const std::size_t end = on_hand.find('\n', at);
      if (end == std::string_view::npos) {
        if (on_hand.size() > HEADER_LIMIT) {  // no header is this long
          reader.taken = reader.bytes.size();
          forget_taken(reader);
          return Frame::NO_LENGTH;
        }
        return Frame::NONE;
      }
      std::string_view line = on_hand.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      at = end + 1;
      if (line.empty()) break;
      any_header = true;
      if (const auto found = length_in(line)) length = found;
    }
    if (!any_header) {  // a stray empty line between messages
      reader.taken += at;
      continue;
    }
    if (!length || *length == SIZE_MAX) {
      reader.taken += at;
      forget_taken(reader);
      return Frame::NO_LENGTH;
    }
    if (*length > BODY_LIMIT) {
      reader.taken += at;
      const std::size_t here =
          std::min(*length, reader.bytes.size() - reader.taken);
      reader.taken += here;
      reader.skip = *length - here;
      forget_taken(reader);
      return Frame::TOO_LONG;
    }
    if (on_hand.size() - at < *length) {
      // The whole body's room at once: grown by doubling, a body of many
      // megabytes would be copied again and again as it comes.
      reader.bytes.reserve(reader.taken + at + *length);
      return Frame::NONE;
    }
    body = on_hand.substr(at, *length);
    reader.taken += at + *length;
    return Frame::BODY;
  }
}

void give_back_room(FrameReader& reader, std::size_t kept) {
  forget_taken(reader);
  if (reader.bytes.capacity() > kept + HEADER_LIMIT &&
      reader.bytes.size() - reader.taken < HEADER_LIMIT) {
    std::string bytes(reader.bytes, reader.taken);
    reader.bytes.swap(bytes);
    reader.taken = 0;
  }
}

}  // namespace tagwrt
