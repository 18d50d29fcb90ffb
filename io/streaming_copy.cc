#include "io/streaming_copy.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tagwrt {

#if defined(__SSE2__)

void streaming_copy(char* to, const char* from, std::size_t size) {
  constexpr std::size_t PIECE = sizeof(__m128i);
  std::size_t done = 0;
  for (; done + STREAMING_ALIGNMENT <= size; done += STREAMING_ALIGNMENT) {
    for (std::size_t piece = 0; piece < STREAMING_ALIGNMENT; piece += PIECE) {
      const __m128i bytes = _mm_loadu_si128(
          reinterpret_cast<const __m128i*>(from + done + piece));
      _mm_stream_si128(reinterpret_cast<__m128i*>(to + done + piece), bytes);
    }
  }
  // Streaming stores are not ordered with the others: the fence puts them
  // before the lock that hands the copy on.
  _mm_sfence();
  std::memcpy(to + done, from + done, size - done);
}

#else

void streaming_copy(char* to, const char* from, std::size_t size) {
  std::memcpy(to, from, size);
}

#endif

}  // namespace tagwrt
