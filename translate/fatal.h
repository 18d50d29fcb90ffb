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

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_FATAL_H_
