// Faults planted on purpose, one for each kind of check that a build of the
// suite runs under: each mode does its work and exits 0, as a program whose
// fault no plain run can see. AddressSanitizer and Valgrind must see the
// read past a block, UndefinedBehaviorSanitizer the overflow,
// ThreadSanitizer the race. tests/harness/expect_failures.sh runs them.
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace {

int read_past_a_block() {
  const auto block = std::make_unique<char[]>(16);
  std::memset(block.get(), 'a', 16);
  volatile std::size_t past = 16;  // one byte past the block
  return block[past] == 'b';
}

int overflow(int value) { return value + INT_MAX; }

int race() {
  int shared = 0;  // written by two threads, no lock
  std::thread other([&] {
    for (int i = 0; i < 100000; ++i) ++shared;
  });
  for (int i = 0; i < 100000; ++i) ++shared;
  other.join();
  return shared == -1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  int answer = 0;
  if (std::strcmp(mode, "read-past-a-block") == 0) {
    answer = read_past_a_block();
  } else if (std::strcmp(mode, "overflow") == 0) {
    answer = overflow(argc) == 0;
  } else if (std::strcmp(mode, "race") == 0) {
    answer = race();
  } else {
    std::fprintf(stderr,
                 "usage: planted_fault read-past-a-block|overflow|race\n");
    return 2;
  }
  std::printf("%d\n", answer);
  return 0;
}
