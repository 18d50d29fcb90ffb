// Signals that would end the process in the middle of a write.
#ifndef TAGWRT_IO_WRITE_SIGNALS_H_
#define TAGWRT_IO_WRITE_SIGNALS_H_

namespace tagwrt {

// Ignores SIGPIPE and SIGXFSZ where the platform has them, for every
// thread: a write to a pipe whose reader has gone, or past the file size
// limit, then fails with an error code, and the tool reports it in its own
// words (or, for unchecked diagnostics, goes on) instead of dying silently.
void ignore_write_signals();

}  // namespace tagwrt

#endif  // TAGWRT_IO_WRITE_SIGNALS_H_
