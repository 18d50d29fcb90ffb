// The words way, built for the plainest processor of the build's kind: it
// is the way a processor without anything more runs, and is tried as such
// (with no POPCNT, say, the walk counts newlines with a call).
#include "translate/fast/block_way.h"
#include "translate/fast/line_walk.h"
#include "translate/fast/masks_words.h"

namespace tagwrt {
namespace {

[[gnu::flatten]] void find_line_run_words(std::string_view bytes,
                                          std::size_t line_limit,
                                          LineRun& run) {
  line_walk::find_line_run_with<masks_words::masks_by_words>(bytes, line_limit,
                                                             run);
}

[[gnu::flatten]] void find_masks_words(const char* bytes, std::size_t count,
                                       BlockMasks* masks) {
  line_walk::find_masks_with<masks_words::masks_by_words>(bytes, count, masks);
}

}  // namespace

const BlockWayCode WORDS_CODE = {find_line_run_words, find_masks_words};

}  // namespace tagwrt
