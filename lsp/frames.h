// Messages as they come from the client: header lines ("Content-Length:
// N", each ended by CR LF), an empty line, then N bytes of JSON. The
// reader takes bytes as they arrive and gives whole bodies back. A header
// without a usable length is answered, and reading goes on after it; a
// length that says more than was sent swallows what follows, as it must.
// Only a header named Content-Length (in any case) gives the length, not
// X-Content-Length; but where the rest of a body shorter than its length
// said stands before it on its line, bytes that no header name holds, the
// header still counts, so that the reader finds the next message.
#ifndef TAGWRT_LSP_FRAMES_H_
#define TAGWRT_LSP_FRAMES_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace tagwrt {

// The longest body taken; a longer one is skipped and answered.
inline constexpr std::size_t BODY_LIMIT = std::size_t{1} << 28;
// The most header bytes before their empty line.
inline constexpr std::size_t HEADER_LIMIT = 65536;

struct FrameReader {
  std::string bytes;  // received, from taken on not yet used
  std::size_t taken = 0;
  std::size_t skip = 0;  // bytes of a body too long, still to drop
};

enum class Frame {
  NONE,       // nothing whole yet: more bytes are needed
  BODY,       // body holds a message
  NO_LENGTH,  // headers without a Content-Length that can be read
  TOO_LONG,   // a length above BODY_LIMIT: the body is being dropped
};

void feed_frames(FrameReader& reader, std::string_view bytes);

// The next thing the bytes on hand hold; a body stays in the reader's
// bytes, valid until the next call.
Frame next_frame(FrameReader& reader, std::string_view& body);

// Gives back the room of the bytes held, as far as it is more than kept:
// the room a message of that size will need again.
void give_back_room(FrameReader& reader, std::size_t kept);

}  // namespace tagwrt

#endif  // TAGWRT_LSP_FRAMES_H_
