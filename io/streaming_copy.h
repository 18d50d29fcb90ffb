// A copy for another thread to read. Its stores go around the caches where
// the processor can do that: they need not fetch each line first, from
// wherever the reader of the last copy left it.
#ifndef TAGWRT_IO_STREAMING_COPY_H_
#define TAGWRT_IO_STREAMING_COPY_H_

#include <cstddef>

namespace tagwrt {

// The alignment `to` must have.
inline constexpr std::size_t STREAMING_ALIGNMENT = 64;

// Copies from[0, size) to `to`. Once it returns, the copy is seen by any
// thread that is told of it later through a lock.
void streaming_copy(char* to, const char* from, std::size_t size);

}  // namespace tagwrt

#endif  // TAGWRT_IO_STREAMING_COPY_H_
