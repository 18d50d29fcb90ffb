// The source as a window of bytes the tool owns: `left` bytes from `next`
// on, and one function that fills it again once they are used up.
//
// A fill reads through the stream's file descriptor with the platform's own
// read, which takes what is there up to a whole window: a regular file
// gives whole windows, a terminal one line, a pipe what has been written.
// So a terminal or a program at the other end of a pipe gets each line's
// translation before it has to write the next, and no C library's private
// buffer layout is looked into. On Windows that read is the C runtime's,
// which does the text-mode work (CR LF to a newline, also across two
// reads, and the end of the input at Ctrl-Z). The stream's own buffer
// stays installed but is not filled.
#ifndef TAGWRT_IO_SOURCE_WINDOW_H_
#define TAGWRT_IO_SOURCE_WINDOW_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace tagwrt {

// The most each read takes: the size of the read buffer that every source is
// read in.
inline constexpr std::size_t WINDOW_SIZE = 32768;

struct SourceWindow {
  std::FILE* stream = nullptr;
  const char* next = nullptr;  // the next byte of the window
  std::size_t left = 0;        // bytes from next on, not yet taken
  bool may_wait = false;       // a fill may wait for somebody to type or write
  bool ended = false;          // the end, or a failed read, was seen
  // Standard input stays at its end once it got there, also when it is
  // read again in the same run.
  bool stdin_ended = false;
  std::size_t fill_size = WINDOW_SIZE;  // tests read in smaller pieces
  const char* start = nullptr;          // of the bytes of the last fill
  std::uint64_t before = 0;             // bytes of the source before start
  std::array<char, WINDOW_SIZE>
      bytes;  // not cleared: only filled bytes are read
};

// Points the window at a newly opened stream, with nothing on hand;
// regular says whether it is a regular file, where the caller knows.
void open_window(SourceWindow& window, std::FILE* stream, bool regular);
void open_window(SourceWindow& window, std::FILE* stream);

enum class Fill {
  MORE,    // at least one byte on hand
  END,     // the end of the source
  FAILED,  // a read failed: the source ends here
};

// Points the window at text held in memory, all of it on hand: there is no
// stream, and nothing to fill. The text must outlive the window's use.
void open_window_on_text(SourceWindow& window, std::string_view text);

// Refills an empty window. After END or FAILED every fill gives END.
Fill fill_window(SourceWindow& window);

// Where in the whole source the byte at pointer, one of those on hand,
// stands.
inline std::uint64_t source_offset(const SourceWindow& window,
                                   const char* pointer) {
  return window.before + static_cast<std::uint64_t>(pointer - window.start);
}

inline std::string_view window_bytes(const SourceWindow& window) {
  return {window.next, window.left};
}

// Takes count bytes of those on hand.
inline void take_window_bytes(SourceWindow& window, std::size_t count) {
  window.next += count;
  window.left -= count;
}

// Closes the stream, standard input excepted, if there is one.
void close_window(SourceWindow& window);

}  // namespace tagwrt

#endif  // TAGWRT_IO_SOURCE_WINDOW_H_
