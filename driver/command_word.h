// The grammar of one word of the command line or of a jobfile, read in one
// place: by the run, as it acts on each word, and by the look-ahead for
// the sources the words name, which must read them alike.
#ifndef TAGWRT_DRIVER_COMMAND_WORD_H_
#define TAGWRT_DRIVER_COMMAND_WORD_H_

#include <string_view>

namespace tagwrt {

enum class WordKind {
  JOBFILE,    // "@name"; inside a jobfile, an attempt to nest one
  OPTION,     // s=, p=, +x or -x (options.h), valid or not
  FILE_SPEC,  // "source[,destination]"
};

struct CommandWord {
  WordKind kind = WordKind::FILE_SPEC;
  // A jobfile's name, or a file specification's source: all before its
  // first comma.
  std::string_view name;
  bool has_comma = false;
  std::string_view destination;  // after the first comma
};

// What word is: "@" first, then the options, else a file specification.
CommandWord read_command_word(std::string_view word);

// word read as a file specification, whatever else it might be.
CommandWord read_file_spec(std::string_view word);

// A file specification that ends in its first comma names no destination:
// the run refuses it.
inline bool ends_in_its_comma(const CommandWord& word) {
  return word.has_comma && word.destination.empty();
}

// "." as a source or destination: standard input or output.
inline constexpr std::string_view STANDARD_STREAM_NAME = ".";

inline bool is_standard_stream(std::string_view name) {
  return name == STANDARD_STREAM_NAME;
}

}  // namespace tagwrt

#endif  // TAGWRT_DRIVER_COMMAND_WORD_H_
