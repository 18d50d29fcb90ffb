// Questions about what an opened stream or a name really is. The answers
// come from the operating system: file_identity_posix.cc and
// file_identity_windows.cc answer them.
#ifndef TAGWRT_IO_FILE_IDENTITY_H_
#define TAGWRT_IO_FILE_IDENTITY_H_

#include <compare>
#include <cstdint>
#include <cstdio>

namespace tagwrt {

// Which regular file it is: the same file by any name, link or stream has
// the same identity. Ordered by the file id first, so that all the
// identities of one id stand together whatever their volume.
struct FileIdentity {
  std::uint64_t file_high = 0;  // Windows' 128-bit file id; POSIX: 0
  std::uint64_t file_low = 0;   // ... and its low half; POSIX: the inode
  std::uint64_t volume = 0;     // the device or the volume serial number
  auto operator<=>(const FileIdentity&) const = default;
};

enum class FileKind {
  REGULAR,  // a file on disk, with its identity
  DIRECTORY,
  OTHER,    // a terminal, pipe, FIFO or device
  ABSENT,   // a name that reaches no file
  UNKNOWN,  // the system could not say: whoever must know, refuses
};

struct FileFacts {
  FileKind kind = FileKind::UNKNOWN;
  FileIdentity identity;   // for REGULAR only
  std::uint64_t size = 0;  // for REGULAR only: bytes it holds
};

// What the opened stream or the named file is, in one question to the
// system. A stream is never ABSENT.
FileFacts inspect(std::FILE* stream);
FileFacts inspect(const char* name);

// True when the stream is a regular file on disk: reading it never waits
// for anyone, and writing it may go on beside the work.
inline bool is_regular_file(std::FILE* stream) {
  return inspect(stream).kind == FileKind::REGULAR;
}

// True when two identities of the same file id may be on the same volume.
bool same_volume(std::uint64_t a, std::uint64_t b);

// The same file id; and the lowest identity with it, where a search for
// the file on any volume starts.
inline bool same_id(const FileIdentity& a, const FileIdentity& b) {
  return a.file_high == b.file_high && a.file_low == b.file_low;
}
inline FileIdentity first_of_id(const FileIdentity& file) {
  return {file.file_high, file.file_low, 0};
}

// True when the two may be the same file.
inline bool same_file(const FileIdentity& a, const FileIdentity& b) {
  return same_id(a, b) && same_volume(a.volume, b.volume);
}

}  // namespace tagwrt

#endif  // TAGWRT_IO_FILE_IDENTITY_H_
