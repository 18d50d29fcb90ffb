/*
 * Gives a reader its input as a range of unread bytes, either blocks read from a stream or one
 * text already in memory; each successful fill replaces the range and adds what was consumed to a
 * running offset.
 */
#include "io/source_window.h"

#include "io/file_identity.h"
#include "io/stream_io.h"

namespace tagwrt {

void open_window(SourceWindow& window, std::FILE* stream, bool regular) {
  window.stream = stream;
  window.next = window.start = window.bytes.data();
  window.before = 0;
  window.left = 0;
  window.may_wait = !regular;
  window.ended = stream == stdin && window.stdin_ended;
}

void open_window(SourceWindow& window, std::FILE* stream) {
  open_window(window, stream, is_regular_file(stream));
}

void open_window_on_text(SourceWindow& window, std::string_view text) {
  window.stream = nullptr;
  window.next = window.start = text.data();
  window.before = 0;
  window.left = text.size();
  window.may_wait = false;
  // Set at once, so that a fill never reads from the null stream.
  window.ended = true;
}

Fill fill_window(SourceWindow& window) {
  if (window.ended) return Fill::END;
  const long count =
      read_some(window.stream, window.bytes.data(), window.fill_size);
  if (count > 0) {
    // Must come before the pointers are reset: with next 100 bytes past start, before grows by
    // 100.
    window.before += static_cast<std::uint64_t>(window.next - window.start);
    window.next = window.start = window.bytes.data();
    window.left = static_cast<std::size_t>(count);
    return Fill::MORE;
  }
  window.ended = true;
  if (window.stream == stdin) window.stdin_ended = true;
  // A failure is told once; later fills answer END.
  return count == 0 ? Fill::END : Fill::FAILED;
}

void close_window(SourceWindow& window) {
  if (window.stream != nullptr && window.stream != stdin) {
    std::fclose(window.stream);
  }
  window.stream = nullptr;
}

}  // namespace tagwrt
