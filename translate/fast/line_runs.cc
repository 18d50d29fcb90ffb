#include "translate/fast/line_runs.h"

#include "translate/fast/block_way.h"

namespace tagwrt {

// The one place the way in use is dispatched on: each way's walk
// (way_*.cc) is built for its own processor.
void find_line_run(std::string_view bytes, std::size_t line_limit,
                   LineRun& run) {
  block_way_row(block_way()).code->find_line_run(bytes, line_limit, run);
}

}  // namespace tagwrt
