#include "translate/fast/block_way.h"

namespace tagwrt {

// NEON is part of every aarch64 processor.
std::uint32_t processor_features() { return NEON_FEATURE; }

}  // namespace tagwrt
