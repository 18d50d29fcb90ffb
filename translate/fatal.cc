#include "translate/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace tagwrt {

void fatal(std::string_view text, std::string_view argument,
           std::string_view tail) {
  for (std::string_view piece : {text, argument, tail}) {
    if (!piece.empty()) std::fwrite(piece.data(), 1, piece.size(), stderr);
  }
  std::exit(1);
}

}  // namespace tagwrt
