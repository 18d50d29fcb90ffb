/*
 * Asks the system about the descriptor behind the stream; without a descriptor, or when a call
 * fails, the answer is false.
 */
#include "io/stream_kind.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace tagwrt {

bool is_regular_file(std::FILE* stream) {
#if defined(_WIN32)
  const int descriptor = _fileno(stream);
  if (descriptor < 0) return false;
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  FILE_BASIC_INFO basic;
  // The order matters: basic is looked at only once the call that fills it has succeeded.
  return handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) == FILE_TYPE_DISK &&
         GetFileInformationByHandleEx(handle, FileBasicInfo, &basic,
                                      sizeof basic) &&
         !(basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY);
#else
  const int descriptor = fileno(stream);
  struct stat status;
  // A memory stream has descriptor -1 and stops at the first test.
  return descriptor >= 0 && fstat(descriptor, &status) == 0 &&
         S_ISREG(status.st_mode);
#endif
}

}  // namespace tagwrt
