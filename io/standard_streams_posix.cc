#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "io/standard_streams.h"

namespace tagwrt {
namespace {

// Fills the closed descriptor with the null device, or where there is
// none (a bare chroot) with the current folder, which takes no write
// either: any open file keeps its place from the run's own.
bool hold_if_closed(int descriptor, int mode) {
  if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) return false;
  int held = open("/dev/null", mode);
  if (held < 0) held = open(".", O_RDONLY);
  if (held >= 0 && held != descriptor) {
    dup2(held, descriptor);
    close(held);
  }
  return true;
}

}  // namespace

// In their order: the lowest free descriptor is the one an open takes.
ClosedStreams hold_closed_standard_streams() {
  ClosedStreams closed;
  closed.input = hold_if_closed(STDIN_FILENO, O_RDONLY);
  closed.output = hold_if_closed(STDOUT_FILENO, O_WRONLY);
  closed.error = hold_if_closed(STDERR_FILENO, O_WRONLY);
  return closed;
}

}  // namespace tagwrt
