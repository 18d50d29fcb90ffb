// The argument stream: the command-line arguments in order, with the words
// of a jobfile ("@name") handed out in its place.
#ifndef TAGWRT_DRIVER_ARGUMENTS_H_
#define TAGWRT_DRIVER_ARGUMENTS_H_

#include <array>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>

#include "io/file_identity.h"

namespace tagwrt {

// The word buffer starts at this capacity, terminator included.
inline constexpr std::size_t JOBFILE_WORD_START = 64;

// A jobfile that can be read only once (a pipe, a FIFO, a terminal), as
// the look-ahead read it whole before the run began.
struct JobfileCopy {
  std::string bytes;
  bool read_error = false;  // the reading ended in an error, not at the end
};

// Where the words of one jobfile come from: the stream itself, read a
// piece at a time, or a copy.
struct JobfileInput {
  std::FILE* stream = nullptr;
  const JobfileCopy* copy = nullptr;
  const char* next = nullptr;  // the bytes on hand, of the copy or a piece
  const char* end = nullptr;
  std::array<char, 4096> piece;  // the last piece read from the stream
  // A short piece is the end, or an error: a terminal would give more
  // after Ctrl-D, and is not asked again.
  bool ended = false;
};

// Words from the open stream, or from the copy.
inline JobfileInput jobfile_input(std::FILE* stream) {
  JobfileInput input;
  input.stream = stream;
  return input;
}
inline JobfileInput jobfile_input(const JobfileCopy& copy) {
  JobfileInput input;
  input.copy = &copy;
  input.next = copy.bytes.data();
  input.end = input.next + copy.bytes.size();
  return input;
}

struct WriteGuard;  // write_guard.h

struct ArgumentStream {
  int count = 0;          // arguments left, as main got it: name included
  char** list = nullptr;  // at the argument last handed out
  JobfileInput jobfile;   // the one open jobfile, if any
  bool jobfile_open = false;
  const char* jobfile_argument = nullptr;  // its "@name", for messages
  std::string word;                        // the last word of a jobfile
  WriteGuard* guard = nullptr;  // where each opened jobfile is remembered
  // The jobfiles read once, by the command-line argument that names them.
  std::map<const char*, JobfileCopy> copies;
};

enum class WordEnd {
  MORE,         // the word ended at white space or a high byte
  END_OF_FILE,  // the jobfile ended during or before the word
  READ_ERROR,
};

// Reads the next word of a jobfile into word: white space (0x20, 0x09 to
// 0x0D) is skipped, then bytes are taken up to white space, a byte of 0x80
// or above, or the end. The byte that ends the word is consumed and dropped.
WordEnd read_word(JobfileInput& jobfile, std::string& word);

// Opens the jobfile of that name to read it, for the look-ahead and the
// run alike: the stream, and facts of what it is; nullptr where it cannot
// be opened or is a directory, which facts then says.
std::FILE* open_jobfile_stream(const char* name, FileFacts& facts);

// Reads the rest of stream into copy. Running out of memory is fatal.
void copy_jobfile(std::FILE* stream, JobfileCopy& copy);

// The next argument, or nullptr when the command line and any jobfile are
// used up. A word from a jobfile stays valid until the next call and may be
// changed in place. Jobfile failures are fatal.
char* next_argument(ArgumentStream& stream);

}  // namespace tagwrt

#endif  // TAGWRT_DRIVER_ARGUMENTS_H_
