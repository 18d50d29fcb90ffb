/*
 * Opens without O_TRUNC, so existing bytes stay until ftruncate cuts them through the same
 * stream's descriptor.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/open_file.h"

namespace tagwrt {

std::FILE* open_unemptied(const char* name) {
  const int descriptor =
      open(name, O_WRONLY | O_CREAT | O_CLOEXEC,
           S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH);
  if (descriptor < 0) return nullptr;
  // Unlike fopen, fdopen does not truncate for "w".
  std::FILE* stream = fdopen(descriptor, "w");
  if (stream == nullptr) close(descriptor);
  return stream;
}

bool empty_opened_file(std::FILE* stream) {
  return ftruncate(fileno(stream), 0) == 0;
}

}  // namespace tagwrt
