// How a fuzz target reports a broken invariant: a message, then abort, so
// that libFuzzer keeps the input.
#ifndef TAGWRT_FUZZ_INVARIANT_H_
#define TAGWRT_FUZZ_INVARIANT_H_

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

#endif  // TAGWRT_FUZZ_INVARIANT_H_
