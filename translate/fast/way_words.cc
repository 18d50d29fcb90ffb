// The words way, built for the plainest processor of the build's kind: it
// is the way a processor without anything more runs, and is tried as such
// (with no POPCNT, say, the walk counts newlines with a call).
#include "translate/fast/block_way.h"
#include "translate/fast/line_walk.h"
#include "translate/fast/masks_words.h"
#include "translate/fast/way_code.h"

namespace tagwrt {

const BlockWayCode WORDS_CODE =
    way_code::code_of<masks_words::masks_by_words>();

}  // namespace tagwrt
