// The NEON way of aarch64: 16-byte vectors, as the SSE2 way, which every
// aarch64 processor has.
#include <arm_neon.h>

#include <cstdint>

#include "translate/fast/block_way.h"
#include "translate/fast/line_walk.h"
#include "translate/fast/masks_vectors.h"
#include "translate/fast/vectors_neon.h"
#include "translate/fast/way_code.h"

namespace tagwrt {
namespace {

BlockMasks masks_neon(const char* bytes) {
  return masks_vectors::masks_of_block<Neon>(bytes);
}

}  // namespace

const BlockWayCode NEON_CODE = way_code::code_of<masks_neon>();

}  // namespace tagwrt
