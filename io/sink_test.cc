#include "io/sink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

namespace tagwrt {
namespace {

// A destination that refuses its first write, as a disk that is full for
// a moment: the writes after it are taken. Its writer says so by taking
// no byte (a stream of fopencookie's may never answer -1). Only the writer
// thread writes to it, so the test thread only reads the count.
struct Destination {
  std::atomic<int> writes = 0;
  std::atomic<std::size_t> taken = 0;  // bytes of the writes after the first
};

ssize_t write_after_the_first(void* cookie, const char*, std::size_t size) {
  auto& destination = *static_cast<Destination*>(cookie);
  if (destination.writes++ == 0) return 0;
  destination.taken += size;
  return static_cast<ssize_t>(size);
}

// The failed write is the writer thread's (a run handed on); the
// destination would take what follows, but once a write has failed nothing
// more may go to it, neither from the writer nor from the translation,
// which would leave a gap in the file. The failure must come back at the
// next flush or at the close, and the writer must have been stopped.
TEST(Sink, ReportsAFailedWriteOfTheWriterThread) {
  for (const bool flush_first : {true, false}) {
    Destination destination;
    std::FILE* stream = fopencookie(
        &destination, "w", {nullptr, write_after_the_first, nullptr, nullptr});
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
    if (flush_first) all_went_well = sink_flush(*sink) && all_went_well;
    all_went_well = close_sink(*sink) && all_went_well;
    EXPECT_FALSE(all_went_well) << (flush_first ? "flushed" : "closed");
    EXPECT_FALSE(writer_running(sink->writer));
    EXPECT_GT(destination.writes, 0) << "the writer never wrote";
    EXPECT_LT(destination.taken, SINK_BUFFER_SIZE)
        << "the second run was written after the first failed";
  }
}

ssize_t write_slowly(void*, const char*, std::size_t size) {
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return static_cast<ssize_t>(size);
}

// Seconds of the process's processor time that do_it takes.
template <typename Work>
double processor_time_of(Work do_it) {
  const std::clock_t before = std::clock();
  do_it();
  return double(std::clock() - before) / CLOCKS_PER_SEC;
}

// Each thread looks for the other's answer only for a moment before it
// sleeps: a writer with nothing to do, and a translation that waits for a
// slow write, take next to no processor time while they wait.
TEST(Sink, BothThreadsSleepWhileTheyWait) {
  const std::string full(SINK_BUFFER_SIZE, 'a');
  {
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(nullptr, stream);
    auto sink = std::make_unique<Sink>();
    open_sink(*sink, stream);
    ASSERT_TRUE(sink->in_background);
    ASSERT_TRUE(sink_put(*sink, full) && sink_put(*sink, "b"));
    ASSERT_TRUE(writer_running(sink->writer));
    const double waiting = processor_time_of(
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
    EXPECT_LT(waiting, 0.1) << "seconds used by a writer with nothing to do";
    EXPECT_TRUE(close_sink(*sink));
  }
  std::FILE* stream =
      fopencookie(nullptr, "w", {nullptr, write_slowly, nullptr, nullptr});
  ASSERT_NE(nullptr, stream);
  auto sink = std::make_unique<Sink>();
  open_sink(*sink, stream);
  sink->in_background = true;  // as for a regular file
  ASSERT_TRUE(sink_put(*sink, full) && sink_put(*sink, "b"));
  bool flushed = false;
  const double waiting =
      processor_time_of([&] { flushed = sink_flush(*sink); });
  EXPECT_TRUE(flushed);
  EXPECT_LT(waiting, 0.1) << "seconds used waiting for a slow write";
  EXPECT_TRUE(close_sink(*sink));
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
