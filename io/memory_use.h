// How the C library hands out memory. Split by platform:
// memory_use_glibc.cc and memory_use_other.cc.
#ifndef TAGWRT_IO_MEMORY_USE_H_
#define TAGWRT_IO_MEMORY_USE_H_

namespace tagwrt {

// From here on, a large block (a list of 100 000 files, say) goes back to
// the system as soon as it is freed, and a vector that grew out of it does
// not leave it behind in the heap: the memory a run holds is what it uses.
void give_large_blocks_back();

}  // namespace tagwrt

#endif  // TAGWRT_IO_MEMORY_USE_H_
