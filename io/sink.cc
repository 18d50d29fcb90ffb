#include "io/sink.h"

#include <utility>

#include "io/file_identity.h"
#include "io/stream_io.h"

namespace tagwrt {
namespace {

bool stop_running_writer(Sink& sink) {
  return !writer_running(sink.writer) || stop_writer(*sink.writer);
}

// Whether all went well; after a failure the writer is stopped too, so
// that the caller may end the process at once.
bool went_well(Sink& sink, bool well) {
  if (well) return true;
  sink.failed = true;
  stop_running_writer(sink);
  return false;
}

// A write of the translation's own thread.
bool write_now(Sink& sink, const char* bytes, std::size_t size) {
  if (sink.failed) return false;
  return went_well(
      sink, sink.stream == nullptr || write_all(sink.stream, bytes, size));
}

// Waits until everything handed on is written.
bool settle(Sink& sink) {
  if (sink.failed) return false;
  return went_well(
      sink, !writer_running(sink.writer) || wait_until_idle(*sink.writer));
}

// Hands everything gathered on, to the writer or straight to the stream,
// and empties the buffer. A writer that cannot be had leaves the file to
// be written at once.
bool hand_on(Sink& sink) {
  if (sink.used == 0) return !sink.failed;
  const std::size_t size = std::exchange(sink.used, 0);
  // A writer that keeps the translation waiting is stopped: the file is
  // written at once from here on.
  if (sink.in_background && writer_running(sink.writer) &&
      !writer_pays(*sink.writer)) {
    if (!went_well(sink, stop_writer(*sink.writer))) return false;
    sink.in_background = false;
  }
  if (sink.in_background && !sink.failed) {
    if (writer_running(sink.writer) || start_writer(sink.writer, sink.stream)) {
      return went_well(
          sink, hand_on_to_writer(*sink.writer, sink.buffer.data(), size));
    }
    sink.in_background = false;
  }
  return write_now(sink, sink.buffer.data(), size);
}

}  // namespace

void open_sink(Sink& sink, std::FILE* stream, bool regular) {
  sink.stream = stream;
  sink.used = 0;
  sink.failed = false;
  sink.in_background = stream != stdout && regular;
}

void open_sink(Sink& sink, std::FILE* stream) {
  open_sink(sink, stream, is_regular_file(stream));
}

bool sink_put_long(Sink& sink, std::string_view text) {
  if (!hand_on(sink)) return false;
  if (text.size() >= SINK_BUFFER_SIZE) {  // a long prefix, say
    return settle(sink) && write_now(sink, text.data(), text.size());
  }
  std::memcpy(sink.buffer.data(), text.data(), text.size());
  sink.used = text.size();
  return true;
}

bool sink_flush(Sink& sink) {
  if (!settle(sink)) return false;
  // Straight to the stream: the writer is idle, and stays so.
  const std::size_t size = std::exchange(sink.used, 0);
  return size == 0 || write_now(sink, sink.buffer.data(), size);
}

bool close_sink(Sink& sink) {
  const bool flushed = sink_flush(sink) && stop_running_writer(sink);
  std::FILE* stream = sink.stream;
  sink.stream = nullptr;
  const bool closed = stream == nullptr  ? true
                      : stream == stdout ? std::fflush(stream) == 0
                                         : std::fclose(stream) == 0;
  return flushed && closed;
}

}  // namespace tagwrt
