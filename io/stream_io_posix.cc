#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "io/stream_io.h"

namespace tagwrt {
namespace {

// After EAGAIN: waits until the descriptor is ready for events. False on
// a failure.
bool wait_until_ready(int descriptor, short events) {
  pollfd ready{descriptor, events, 0};
  return poll(&ready, 1, -1) >= 0 || errno == EINTR;
}

bool would_block(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

long read_some(std::FILE* stream, char* into, std::size_t size) {
  const int descriptor = fileno(stream);
  if (descriptor < 0) return -1;
  for (;;) {
    const long count = static_cast<long>(read(descriptor, into, size));
    if (count >= 0) return count;
    if (errno == EINTR) continue;
    if (!would_block(errno) || !wait_until_ready(descriptor, POLLIN)) {
      return -1;
    }
  }
}

bool write_all(std::FILE* stream, const char* bytes, std::size_t size) {
  const int descriptor = fileno(stream);
  // A stream of the C library's own making has no descriptor to wait on.
  if (descriptor < 0) return std::fwrite(bytes, 1, size, stream) == size;
  // What stdio holds goes out first. A non-blocking descriptor would make
  // stdio drop what it could not write at once, so the bytes themselves
  // go out through the descriptor.
  if (std::fflush(stream) != 0) return false;
  while (size > 0) {
    const long count = static_cast<long>(write(descriptor, bytes, size));
    if (count > 0) {
      bytes += count;
      size -= static_cast<std::size_t>(count);
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else if (count == 0 || !would_block(errno) ||
               !wait_until_ready(descriptor, POLLOUT)) {
      return false;
    }
  }
  return true;
}

bool may_refuse_writes(std::FILE* stream) {
  const int descriptor = fileno(stream);
  if (descriptor < 0) return false;
  const int flags = fcntl(descriptor, F_GETFL);
  return flags != -1 && (flags & O_NONBLOCK) != 0;
}

void widen_pipe([[maybe_unused]] std::FILE* stream) {
#if defined(F_SETPIPE_SZ)
  const int descriptor = fileno(stream);
  if (descriptor >= 0) fcntl(descriptor, F_SETPIPE_SZ, 1 << 20);
#endif
}

void use_binary_mode(std::FILE*) {}

}  // namespace tagwrt
