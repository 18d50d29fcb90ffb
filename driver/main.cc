#include "driver/run.h"
#include "io/memory_use.h"
#include "io/standard_streams.h"
#include "io/write_signals.h"
#include "translate/fatal.h"

int main(int argc, char** argv) {
  // Before anything is opened: a closed standard descriptor would be taken
  // by the first file the run opens.
  const tagwrt::ClosedStreams closed = tagwrt::hold_closed_standard_streams();
  tagwrt::end_run_when_memory_runs_out();
  tagwrt::give_large_blocks_back();
  tagwrt::ignore_write_signals();
  // Static, not on the stack: standard input keeps the run's read buffer
  // until the process has ended.
  static tagwrt::Run run;
  run.closed = closed;
  return tagwrt::run_command_line(run, argc, argv);
}
