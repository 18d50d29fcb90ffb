/*
 * Opens without _O_TRUNC and shares the file with other openers; emptying it is a later, separate
 * call.
 */
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include "io/open_file.h"

namespace tagwrt {

std::FILE* open_unemptied(const char* name) {
  int descriptor = -1;
  if (_sopen_s(&descriptor, name, _O_WRONLY | _O_CREAT | _O_TEXT, _SH_DENYNO,
               _S_IREAD | _S_IWRITE) != 0) {
    return nullptr;
  }
  std::FILE* stream = _fdopen(descriptor, "w");
  // The stream owns the descriptor only once _fdopen succeeds.
  if (stream == nullptr) _close(descriptor);
  return stream;
}

bool empty_opened_file(std::FILE* stream) {
  return _chsize_s(_fileno(stream), 0) == 0;
}

}  // namespace tagwrt
