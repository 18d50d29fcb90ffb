// A build for a processor other than aarch64 holds no code for NEON.
#include "translate/fast/block_way.h"

namespace tagwrt {

const BlockWayCode NEON_CODE{};

}  // namespace tagwrt
