// Reads and writes through a stream's own descriptor, waiting where a
// descriptor made non-blocking by whoever shares it has nothing to give or
// no room yet, as a blocking one would. Split by platform:
// stream_io_posix.cc and stream_io_windows.cc.
#ifndef TAGWRT_IO_STREAM_IO_H_
#define TAGWRT_IO_STREAM_IO_H_

#include <cstddef>
#include <cstdio>

namespace tagwrt {

// Bytes read into into[0, size), 0 at the end, -1 on a failure.
long read_some(std::FILE* stream, char* into, std::size_t size);

// Writes all of bytes[0, size) after whatever the stream itself holds.
// False on a failure.
bool write_all(std::FILE* stream, const char* bytes, std::size_t size);

// True when a write to the stream may find no room and be refused at
// once (a descriptor made non-blocking by whoever shares it): stdio would
// drop such a write, write_all waits for the room.
bool may_refuse_writes(std::FILE* stream);

// Asks for a larger pipe behind the stream, where it is one and the
// platform can: a reader of large messages then wakes once a megabyte,
// not once in every 64 KiB. Nothing changes where it cannot.
void widen_pipe(std::FILE* stream);

// Bytes go through the stream as they are: no newline is turned into
// CR LF or back (Windows; nothing to do elsewhere).
void use_binary_mode(std::FILE* stream);

}  // namespace tagwrt

#endif  // TAGWRT_IO_STREAM_IO_H_
