// The run: banner, usage, one file specification after the other, the
// end-of-run report and the exit status.
#ifndef TAGWRT_DRIVER_RUN_H_
#define TAGWRT_DRIVER_RUN_H_

#include <array>
#include <cstddef>

#include "driver/arguments.h"
#include "driver/filespec.h"
#include "driver/write_guard.h"
#include "io/sink.h"
#include "io/source_window.h"
#include "io/standard_streams.h"
#include "translate/context.h"

namespace tagwrt {

struct Run {
  TranslationContext context;
  SourceWindow window;  // the source of each file in turn
  Sink sink;            // the destination of each file in turn
  ArgumentStream arguments;
  WriteGuard guard;  // the files no destination may be
  FileNameBuffer derived_name{};
  // Installed as the stream buffer of every source, standard input
  // included; the window reads the same amounts itself, so it stays empty.
  std::array<char, WINDOW_SIZE> read_buffer;
  bool stdin_buffered = false;  // the buffer may go on stdin only once
  // Held by the null device since the start: "." is no stream of the run's.
  ClosedStreams closed;
  int exit_status = 0;  // 1 once a file had errors or was skipped
};

// Runs the whole command line and returns the exit status. Standard input
// may keep the read buffer to process exit, so run must outlive main.
int run_command_line(Run& run, int argc, char** argv);

}  // namespace tagwrt

#endif  // TAGWRT_DRIVER_RUN_H_
