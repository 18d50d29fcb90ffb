#include "io/sink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace tagwrt {
namespace {

// A destination that refuses every write until told otherwise, as a disk
// that is full for a moment: only the writes made then can tell.
struct Destination {
  std::atomic<bool> refusing = true;
  std::atomic<int> refused = 0;
};

ssize_t write_unless_refusing(void* cookie, const char*, std::size_t size) {
  auto& destination = *static_cast<Destination*>(cookie);
  if (!destination.refusing) return static_cast<ssize_t>(size);
  ++destination.refused;
  return -1;
}

// The failed write is the writer thread's (a run handed on); once it has
// failed the destination takes writes again, so what follows reaches it
// from the translation itself. The failure must still come back at the
// next flush or at the close, and the writer must have been stopped.
TEST(Sink, ReportsAFailedWriteOfTheWriterThread) {
  for (const bool flush_first : {true, false}) {
    Destination destination;
    std::FILE* stream = fopencookie(
        &destination, "w", {nullptr, write_unless_refusing, nullptr, nullptr});
    ASSERT_NE(nullptr, stream);
    auto sink = std::make_unique<Sink>();
    open_sink(*sink, stream);
    sink->in_background = true;  // as for a regular file
    const std::string half(SINK_BUFFER_SIZE / 2, 'a');
    // The third piece hands the first two on; the fourth fills the buffer.
    bool all_went_well = true;
    for (int piece = 0; piece < 4; ++piece) {
      all_went_well = sink_put(*sink, half) && all_went_well;
    }
    ASSERT_TRUE(writer_running(sink->writer));
    for (int wait = 0; wait < 5000 && destination.refused == 0; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GT(destination.refused, 0) << "the writer never wrote";
    destination.refusing = false;
    if (flush_first) all_went_well = sink_flush(*sink) && all_went_well;
    all_went_well = close_sink(*sink) && all_went_well;
    EXPECT_FALSE(all_went_well) << (flush_first ? "flushed" : "closed");
    EXPECT_FALSE(writer_running(sink->writer));
  }
}

// A pipe made non-blocking by whoever shares it, read slowly: the sink
// waits for room, as for a blocking one, and every byte arrives in order.
TEST(Sink, WaitsForANonBlockingPipe) {
  int ends[2];
  ASSERT_EQ(0, pipe(ends));
  ASSERT_EQ(0, fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK));
  std::FILE* stream = fdopen(ends[1], "w");
  ASSERT_NE(nullptr, stream);
  std::string want;
  for (int i = 0; want.size() < 4 * SINK_BUFFER_SIZE; ++i) {
    want += "line " + std::to_string(i) + "\n";
  }
  std::string got;
  std::thread reader([&] {
    char piece[16384];
    ssize_t count;
    while ((count = read(ends[0], piece, sizeof piece)) > 0) {
      got.append(piece, static_cast<std::size_t>(count));
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  auto sink = std::make_unique<Sink>();
  open_sink(*sink, stream);
  bool all_went_well = true;
  for (std::size_t at = 0; at < want.size(); at += 1000) {
    all_went_well = sink_put(*sink, std::string_view(want).substr(at, 1000)) &&
                    all_went_well;
  }
  all_went_well = close_sink(*sink) && all_went_well;
  reader.join();
  close(ends[0]);
  EXPECT_TRUE(all_went_well);
  EXPECT_TRUE(got == want) << got.size() << " bytes of " << want.size();
}

}  // namespace
}  // namespace tagwrt
