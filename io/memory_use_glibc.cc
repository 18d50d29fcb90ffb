#include <malloc.h>

#include "io/memory_use.h"

namespace tagwrt {

// The GNU C library maps blocks of 128 KiB and more on their own, but
// raises that bound to the size of each such block freed: the copies a
// growing vector leaves would then stay in the heap. Setting the bound
// keeps it where it is.
void give_large_blocks_back() { mallopt(M_MMAP_THRESHOLD, 128 * 1024); }

}  // namespace tagwrt
