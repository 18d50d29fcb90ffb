// A copy that another thread is to read: its stores go around the caches
// where the processor can do that, so that a later store of the copier
// does not wait for a cache line held by the reader, nor the copier's
// stores for the lines to be fetched first.
#ifndef TAGWRT_TRANSLATE_STREAMING_COPY_H_
#define TAGWRT_TRANSLATE_STREAMING_COPY_H_

#include <cstddef>

namespace tagwrt {

// The alignment `to` must have.
inline constexpr std::size_t STREAMING_ALIGNMENT = 64;

// Copies from[0, size) to `to`. Once it returns, the copy is seen by any
// thread that is told of it later through a lock.
void streaming_copy(char* to, const char* from, std::size_t size);

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_STREAMING_COPY_H_
