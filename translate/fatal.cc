#include "translate/fatal.h"

#include <exception>
#include <new>

namespace tagwrt {
namespace {

std::string_view out_of_memory_text = OUT_OF_MEMORY;

// operator new calls this instead of throwing; std::terminate is reached
// only when an exception could not be made, for want of memory.
[[noreturn]] void out_of_memory() { fatal(out_of_memory_text); }

}  // namespace

void end_run_when_memory_runs_out() {
  std::set_new_handler(out_of_memory);
  std::set_terminate(out_of_memory);
}

void set_out_of_memory_text(std::string_view text) {
  out_of_memory_text = text;
}

}  // namespace tagwrt
