// A way's two functions (BlockWayCode), made from its masks: the walk over
// a run of lines and the masks of blocks alone, each with all of its steps
// inlined. Included inside the way's target region, after its masks, so
// that both are built for the way's processor; the masks stand in an
// unnamed namespace, so that the functions are the way's own.
#ifndef TAGWRT_TRANSLATE_FAST_WAY_CODE_H_
#define TAGWRT_TRANSLATE_FAST_WAY_CODE_H_

#include "translate/fast/block_way.h"
#include "translate/fast/line_walk.h"

namespace tagwrt::way_code {

template <BlockMasks (*masks_of)(const char*)>
[[gnu::flatten]] void find_line_run(std::string_view bytes,
                                    std::size_t line_limit, LineRun& run) {
  line_walk::find_line_run_with<masks_of>(bytes, line_limit, run);
}

template <BlockMasks (*masks_of)(const char*)>
[[gnu::flatten]] void find_masks(const char* bytes, std::size_t count,
                                 BlockMasks* masks) {
  line_walk::find_masks_with<masks_of>(bytes, count, masks);
}

template <BlockMasks (*masks_of)(const char*)>
constexpr BlockWayCode code_of() {
  return {find_line_run<masks_of>, find_masks<masks_of>};
}

}  // namespace tagwrt::way_code

#endif  // TAGWRT_TRANSLATE_FAST_WAY_CODE_H_
