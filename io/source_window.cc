/*
 * Fills the window straight from the descriptor, past the stream's own buffer. Opening reads
 * nothing, so the first bytes come with the first fill. A fill starts again at the front of the
 * window, so bytes not yet taken would be lost. A failed read is reported once and counts as the
 * end from then on.
 */
#include "io/source_window.h"

#include <cerrno>

#include "io/file_identity.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace tagwrt {
namespace {

// Bytes read, 0 at the end, -1 on a failure.
long read_some(std::FILE* stream, char* into, std::size_t size) {
#if defined(_WIN32)
  const int descriptor = _fileno(stream);
  if (descriptor < 0) return -1;
  return _read(descriptor, into, static_cast<unsigned>(size));
#else
  const int descriptor = fileno(stream);
  if (descriptor < 0) return -1;
  for (;;) {
    const long count = static_cast<long>(read(descriptor, into, size));
    if (count >= 0 || errno == EINTR) {
      if (count >= 0) return count;
      // A signal came before any byte did: read again.
      continue;
    }
    // A descriptor made non-blocking, by whoever shares it, has nothing
    // yet: wait until it has, as a blocking read would.
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    // Waits without a time limit. A closed writing end wakes it too, and the next read then gives
    // 0.
    pollfd ready{descriptor, POLLIN, 0};
    if (poll(&ready, 1, -1) < 0 && errno != EINTR) return -1;
  }
#endif
}

}  // namespace

void open_window(SourceWindow& window, std::FILE* stream) {
  window.stream = stream;
  window.next = window.bytes.data();
  window.left = 0;
  window.may_wait = !is_regular_file(stream);
  // stdin_ended is not reset here, so a second opening of an ended standard input gives END
  // without a read.
  window.ended = stream == stdin && window.stdin_ended;
}

Fill fill_window(SourceWindow& window) {
  if (window.ended) return Fill::END;
  const long count =
      read_some(window.stream, window.bytes.data(), window.fill_size);
  if (count > 0) {
    window.next = window.bytes.data();
    window.left = static_cast<std::size_t>(count);
    return Fill::MORE;
  }
  window.ended = true;
  if (window.stream == stdin) window.stdin_ended = true;
  return count == 0 ? Fill::END : Fill::FAILED;
}

void close_window(SourceWindow& window) {
  if (window.stream != stdin) std::fclose(window.stream);
  window.stream = nullptr;
}

}  // namespace tagwrt
