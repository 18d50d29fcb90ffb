// What kind of file an opened stream reads or writes.
#ifndef TAGWRT_IO_STREAM_KIND_H_
#define TAGWRT_IO_STREAM_KIND_H_

#include <cstdio>

namespace tagwrt {

// True when the stream is a regular file on disk: reading it never waits
// for anyone, and writing it may go on beside the work. Terminals, pipes,
// devices, memory streams and directories are not.
bool is_regular_file(std::FILE* stream);

}  // namespace tagwrt

#endif  // TAGWRT_IO_STREAM_KIND_H_
