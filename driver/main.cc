#include "driver/run.h"

int main(int argc, char** argv) {
  // Static, not on the stack: standard input keeps the run's read buffer
  // until the process has ended.
  static tagwrt::Run run;
  return tagwrt::run_command_line(run, argc, argv);
}
