#include "io/memory_use.h"

namespace tagwrt {

// Other C libraries are left as they are.
void give_large_blocks_back() {}

}  // namespace tagwrt
