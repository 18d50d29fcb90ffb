/*
 * Turns off two signals for the whole process, each where its macro exists.
 */
#include "io/write_signals.h"

#include <csignal>

namespace tagwrt {

void ignore_write_signals() {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace tagwrt
