// How many bytes the destination sink gathers before it hands them on,
// which is also the most the writer thread copies at once.
#ifndef TAGWRT_IO_SINK_SIZE_H_
#define TAGWRT_IO_SINK_SIZE_H_

#include <cstddef>

namespace tagwrt {

// Long runs keep the small writes of the destination stream's own buffer
// few: ext4 writes out a rewritten file at its close much faster after
// 256 KiB runs than after 64 KiB ones, and a larger buffer no longer fits
// the processor's cache. Set by the build (CMakeLists.txt): 256 KiB, and
// 256 bytes in the fuzz builds, so that their small inputs reach the
// writer thread.
inline constexpr std::size_t SINK_BUFFER_SIZE = TAGWRT_SINK_BUFFER_SIZE;

}  // namespace tagwrt

#endif  // TAGWRT_IO_SINK_SIZE_H_
