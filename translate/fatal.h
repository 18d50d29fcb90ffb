// The one way the process ends early.
#ifndef TAGWRT_TRANSLATE_FATAL_H_
#define TAGWRT_TRANSLATE_FATAL_H_

#include <string_view>

namespace tagwrt {

// Wherever memory runs out, the run ends with this text.
inline constexpr std::string_view OUT_OF_MEMORY =
    "\nOut of memory!  Aborting...\n";

// Writes text, then argument, then tail to standard error and ends the
// process with status 1. Process exit writes out and closes what is open.
[[noreturn]] void fatal(std::string_view text, std::string_view argument = {},
                        std::string_view tail = {});

// From here on, memory running out anywhere ends the run with the text
// set last (OUT_OF_MEMORY at first), and so does an exception that cannot
// be made: no allocation reports its failure by throwing, so no caller
// has to catch one, and none can end the process by a signal.
void end_run_when_memory_runs_out();

// The text the run ends with when memory runs out, until it is set again:
// a caller that names the allocation sets its own around it.
void set_out_of_memory_text(std::string_view text);

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_FATAL_H_
