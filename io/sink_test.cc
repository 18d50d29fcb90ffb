#include "io/sink.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tagwrt
