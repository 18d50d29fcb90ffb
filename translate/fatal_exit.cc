// fatal() alone, in a file of its own: a program that must go on after a
// run has ended (the fuzzer of whole runs) links its own instead.
#include <cstdio>
#include <cstdlib>

#include "translate/fatal.h"

namespace tagwrt {

void fatal(std::string_view text, std::string_view argument,
           std::string_view tail) {
  for (std::string_view piece : {text, argument, tail}) {
    if (!piece.empty()) std::fwrite(piece.data(), 1, piece.size(), stderr);
  }
  std::exit(1);
}

}  // namespace tagwrt
