// A destination opened in two steps, so that what it is can be asked
// before anything of it is lost: open_file_posix.cc and
// open_file_windows.cc open it.
#ifndef TAGWRT_IO_OPEN_FILE_H_
#define TAGWRT_IO_OPEN_FILE_H_

#include <cstdio>

namespace tagwrt {

// Opens name for writing in text mode, as fopen(name, "w") would, but
// without emptying it: a new file is made, an existing one keeps its
// bytes. nullptr when it cannot be opened.
std::FILE* open_unemptied(const char* name);

// Empties the regular file that stream was opened on. False when the
// system refuses; the file may then still hold its bytes.
bool empty_opened_file(std::FILE* stream);

}  // namespace tagwrt

#endif  // TAGWRT_IO_OPEN_FILE_H_
