#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "io/standard_streams.h"

namespace tagwrt {
namespace {

// A process started without a standard handle has a stream without a
// descriptor, or one whose handle is gone: both are given the null device.
bool hold_if_closed(std::FILE* stream, int descriptor, const char* mode) {
  const int own = _fileno(stream);
  if (own >= 0 && _get_osfhandle(own) != -1) return false;
  const int held = _open("NUL", mode[0] == 'r' ? _O_RDONLY : _O_WRONLY);
  if (held >= 0 && held != descriptor) {
    _dup2(held, descriptor);
    _close(held);
  }
  if (own < 0) std::freopen("NUL", mode, stream);
  return true;
}

}  // namespace

ClosedStreams hold_closed_standard_streams() {
  ClosedStreams closed;
  closed.input = hold_if_closed(stdin, 0, "r");
  closed.output = hold_if_closed(stdout, 1, "w");
  closed.error = hold_if_closed(stderr, 2, "w");
  return closed;
}

}  // namespace tagwrt
