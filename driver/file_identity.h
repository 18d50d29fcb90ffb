// Questions about what an opened stream or a name really is. The answers
// come from the operating system: file_identity_posix.cc and
// file_identity_windows.cc answer them.
#ifndef TAGWRT_DRIVER_FILE_IDENTITY_H_
#define TAGWRT_DRIVER_FILE_IDENTITY_H_

#include <cstdio>

namespace tagwrt {

// True when the opened stream is a directory.
bool is_directory(std::FILE* stream);

// True when writing to the named file, or to the opened stream, would write
// into the regular file that source reads. A name that does not exist yet
// names no file.
bool same_file(std::FILE* source, const char* destination_name);
bool same_file(std::FILE* source, std::FILE* destination);

}  // namespace tagwrt

#endif  // TAGWRT_DRIVER_FILE_IDENTITY_H_
