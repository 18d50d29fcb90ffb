// The destination as a sink of bytes: text is gathered in a buffer and
// reaches the stream in long runs.
//
// A run is handed on when the buffer is full, and everything gathered is
// flushed whenever the caller asks (before standard input may wait, before
// a diagnostic, at the end of a file). A destination that is a regular file
// gets the full runs from the writer thread (writer_thread.h), where the
// platform has one; everything else is written at once. A failed write
// shows at the next hand-on, flush or close. Whenever a call answers
// false, the writer has been stopped: the caller may end the process at
// once.
#ifndef TAGWRT_IO_SINK_H_
#define TAGWRT_IO_SINK_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "io/sink_size.h"
#include "io/streaming_copy.h"
#include "io/writer_thread.h"

namespace tagwrt {

// copy_short copies this many bytes, whatever it is asked for.
inline constexpr std::size_t SINK_SHORT = 64;
static_assert(SINK_BUFFER_SIZE >= SINK_SHORT);

struct Sink {
  std::FILE* stream = nullptr;
  std::size_t used = 0;        // bytes of buffer gathered
  bool in_background = false;  // full runs go to the writer thread
  // A write failed: nothing more goes to the stream, whose own buffer may
  // stand anywhere after it, and every call answers false.
  bool failed = false;
  // Made when first needed; stopped, joined and freed with the sink, which
  // the driver's run record holds to process exit, a fatal one included.
  WriterSlot writer;
  // Not cleared: nothing is read from it that was not written, and pages
  // that are never written cost no memory.
  alignas(STREAMING_ALIGNMENT) std::array<char, SINK_BUFFER_SIZE> buffer;
};

// Points the sink at a newly opened stream, with nothing gathered;
// regular says whether it is a regular file, where the caller knows. A sink
// with no stream takes everything and keeps none of it: a translation
// that only its notes are wanted of.
void open_sink(Sink& sink, std::FILE* stream, bool regular);
void open_sink(Sink& sink, std::FILE* stream);

// sink_put for text that does not fit the room left.
bool sink_put_long(Sink& sink, std::string_view text);

// Adds text. Inline: it runs for nearly every piece of every line.
inline bool sink_put(Sink& sink, std::string_view text) {
  if (text.size() > SINK_BUFFER_SIZE - sink.used) {
    return sink_put_long(sink, text);
  }
  std::copy(text.begin(), text.end(), sink.buffer.data() + sink.used);
  sink.used += text.size();
  return true;
}

// Copies SINK_SHORT bytes, whatever the piece that counts is: for the many
// short pieces of a line that is faster than a copy of just their length.
[[gnu::always_inline]] inline void copy_short(char* to, const char* from) {
  // A copy of a size known here is a few moves of the widest registers the
  // build may use, with no call.
  std::memcpy(to, from, SINK_SHORT);
}

// The room left in the buffer, for a caller that writes many pieces into it
// at once; sink_commit tells how far it wrote.
struct SinkRoom {
  char* next;
  char* end;
};

inline SinkRoom sink_room(Sink& sink) {
  return {sink.buffer.data() + sink.used,
          sink.buffer.data() + sink.buffer.size()};
}

inline void sink_commit(Sink& sink, const char* next) {
  sink.used = static_cast<std::size_t>(next - sink.buffer.data());
}

// Hands all gathered text to the stream and waits until it is there.
bool sink_flush(Sink& sink);

// Flushes, ends the writer, and closes the stream (standard output is
// flushed instead, and stays open). False when a write or the close failed.
bool close_sink(Sink& sink);

}  // namespace tagwrt

#endif  // TAGWRT_IO_SINK_H_
