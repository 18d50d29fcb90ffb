// The three standard descriptors as the process got them. One that was
// closed would be taken by the next file the run opens: its source, or a
// destination that then gets everything written to standard output or
// error. Split by platform: standard_streams_posix.cc and
// standard_streams_windows.cc.
#ifndef TAGWRT_IO_STANDARD_STREAMS_H_
#define TAGWRT_IO_STANDARD_STREAMS_H_

namespace tagwrt {

// Which of them the process started without.
struct ClosedStreams {
  bool input = false;
  bool output = false;
  bool error = false;
};

// Holds each standard descriptor that is closed with the null device, so
// that no file the run opens takes its place; says which were closed.
ClosedStreams hold_closed_standard_streams();

}  // namespace tagwrt

#endif  // TAGWRT_IO_STANDARD_STREAMS_H_
