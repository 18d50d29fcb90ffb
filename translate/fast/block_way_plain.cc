#include "translate/fast/block_way.h"

namespace tagwrt {

// A processor with no way of its own here runs the words way alone.
std::uint32_t processor_features() { return 0; }

}  // namespace tagwrt
