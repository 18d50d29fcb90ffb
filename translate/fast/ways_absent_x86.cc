// A build for a processor other than x86-64 holds no code for its ways.
#include "translate/fast/block_way.h"

namespace tagwrt {

const BlockWayCode SSE2_CODE{}, AVX2_CODE{}, AVX512_CODE{};

}  // namespace tagwrt
