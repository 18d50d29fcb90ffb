/*
 * Checks the frame reader by feeding it bytes in pieces and comparing what comes out. One test
 * sends each input at three piece sizes through a helper that turns frames into short strings, so
 * a result that depends on where the bytes are cut shows up. The other sends headers past the
 * limit, watches how much the reader holds, then sends a good message to see that reading goes on.
 */
#include "lsp/frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagwrt {
namespace {

// What the reader makes of bytes fed in pieces of a size: bodies as they
// are, "?" for headers without a length, "!" for a length too long.
std::vector<std::string> frames_of(const std::string& bytes,
                                   std::size_t piece) {
  FrameReader reader;
  std::vector<std::string> got;
  std::string_view body;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    feed_frames(reader, std::string_view(bytes).substr(at, piece));
    // One piece can complete several frames, so the reader is drained before the next feed. The
    // body is copied because its view lasts only until the next call.
    for (Frame frame; (frame = next_frame(reader, body)) != Frame::NONE;) {
      got.push_back(frame == Frame::BODY        ? std::string(body)
                    : frame == Frame::NO_LENGTH ? "?"
                                                : "!");
    }
    EXPECT_LE(reader.bytes.size(), bytes.size());
  }
  return got;
}

TEST(Frames, BodiesAndBadHeadersInAnyPieces) {
  const std::string json = "{\"a\":1}";
  const std::string good = "Content-Length: 7\r\n\r\n" + json;
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> want;
  };
  // In the short body case the length 3 takes {"a and leaves ":1} on the line of the next header.
  // The } before that header's name can't be part of a name, so its length counts. The last length
  // is BODY_LIMIT + 1, so the good message after it is swallowed.
  const Case cases[] = {
      {"two messages, a header of another kind, any case",
       good + "content-type: x\r\nCONTENT-LENGTH:7 \r\n\r\n" + json,
       {json, json}},
      {"an empty line between messages", good + "\r\n" + good, {json, json}},
      {"no number", "Content-Length: 7x\r\n\r\n" + good, {"?", json}},
      {"only Content-Length is the length",
       "X-Content-Length: 7\r\nContent-Length: 7\r\n\r\n" + json +
           "X-Content-Length: 7\r\n\r\n" + good,
       {json, "?", json}},
      {"a body shorter than its length: the next length is found",
       "Content-Length: 3\r\n\r\n" + json + good,
       {"{\"a", json}},
      {"two lengths in one line: the last, as after a short body",
       "Content-Length: 99 Content-Length: 7\r\n\r\n" + json,
       {json}},
      {"a length above the limit drops that many bytes",
       "Content-Length: 268435457\r\n\r\n" + good,
       {"!"}},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{5}, c.bytes.size()}) {
      EXPECT_EQ(c.want, frames_of(c.bytes, piece))
          << c.what << ", pieces of " << piece;
    }
  }
}

// Header lines that never end, or never come to their empty line, are
// dropped as they come: the reader holds at most about HEADER_LIMIT.
TEST(Frames, EndlessHeadersAreDropped) {
  std::string junk;
  while (junk.size() < 3 * HEADER_LIMIT) junk += "X-Junk: 1\r\n";
  for (const std::string& bytes :
       {junk + "\r\n", std::string(3 * HEADER_LIMIT, 'x') + "\r\n\r\n"}) {
    FrameReader reader;
    std::string_view body;
    std::size_t answered = 0;
    // The 17th piece brings the bytes held to 69632, past 65536, and all are dropped; the 34th
    // does so again. That gives the two answers expected at least.
    for (std::size_t at = 0; at < bytes.size(); at += 4096) {
      feed_frames(reader, std::string_view(bytes).substr(at, 4096));
      while (next_frame(reader, body) == Frame::NO_LENGTH) ++answered;
      EXPECT_LE(reader.bytes.size() - reader.taken, HEADER_LIMIT + 4096);
    }
    EXPECT_GE(answered, 2u);
    // Both inputs end in an empty line, which closes what was left of the junk, so this message
    // starts afresh.
    feed_frames(reader, "Content-Length: 2\r\n\r\n{}");
    EXPECT_EQ(Frame::BODY, next_frame(reader, body));
    EXPECT_EQ("{}", body);
  }
}

}  // namespace
}  // namespace tagwrt
