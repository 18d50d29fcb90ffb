#include <fcntl.h>
#include <io.h>

#include "io/stream_io.h"

namespace tagwrt {

// Windows text mode turns CR LF into a newline and stops at Ctrl-Z inside
// _read, so the window reads through it.
long read_some(std::FILE* stream, char* into, std::size_t size) {
  const int descriptor = _fileno(stream);
  if (descriptor < 0) return -1;
  return _read(descriptor, into, static_cast<unsigned>(size));
}

// Text mode writes each newline as CR LF: the stream does it.
bool write_all(std::FILE* stream, const char* bytes, std::size_t size) {
  return std::fwrite(bytes, 1, size, stream) == size;
}

// No standard stream of Windows refuses a write for want of room.
bool may_refuse_writes(std::FILE*) { return false; }

// A pipe's size is set by whoever makes it.
void widen_pipe(std::FILE*) {}

void use_binary_mode(std::FILE* stream) {
  _setmode(_fileno(stream), _O_BINARY);
}

}  // namespace tagwrt
