#include "io/source_window.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

namespace tagwrt {
namespace {

// A source whose descriptor another program has made non-blocking (a
// shell's job, a parent's own use of the pipe), written slowly: each fill
// waits for the writer as a blocking read would, asleep, not looking again
// and again, and reads to the end.
TEST(SourceWindow, WaitsForANonBlockingSource) {
  int ends[2];
  ASSERT_EQ(0, pipe(ends));
  ASSERT_EQ(0, fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK));
  std::FILE* source = fdopen(ends[0], "r");
  ASSERT_NE(nullptr, source);
  const std::string pieces[] = {"^1: nop\n", "\tjmp <1\n", "^!\n"};
  std::thread writer([&] {
    for (const std::string& piece : pieces) {
      std::this_thread::sleep_for(std::chrono::milliseconds(70));
      ASSERT_EQ(static_cast<ssize_t>(piece.size()),
                write(ends[1], piece.data(), piece.size()));
    }
    close(ends[1]);
  });
  static SourceWindow window;
  open_window(window, source);
  std::string read;
  Fill fill;
  const std::clock_t before = std::clock();
  while ((fill = fill_window(window)) == Fill::MORE) {
    read.append(window.next, window.left);
  }
  const double busy = double(std::clock() - before) / CLOCKS_PER_SEC;
  writer.join();
  EXPECT_LT(busy, 0.1) << "seconds of processor time in 0.21 s of waiting";
  EXPECT_EQ(Fill::END, fill);
  EXPECT_EQ(pieces[0] + pieces[1] + pieces[2], read);
  close_window(window);
}

}  // namespace
}  // namespace tagwrt
