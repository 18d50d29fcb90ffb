/*
 * Sorts a word into jobfile, option or file specification; the names returned are views into the
 * caller's text, which must outlive them.
 */
#include "driver/command_word.h"

#include "driver/options.h"

namespace tagwrt {

CommandWord read_command_word(std::string_view word) {
  CommandWord read;
  if (word.starts_with('@')) {
    read.kind = WordKind::JOBFILE;
    read.name = word.substr(1);
    return read;
  }
  if (is_option(word)) {
    read.kind = WordKind::OPTION;
    return read;
  }
  return read_file_spec(word);
}

CommandWord read_file_spec(std::string_view word) {
  CommandWord read;
  const std::size_t comma = word.find(',');
  // Without a comma, find gives npos and substr takes the whole word.
  read.name = word.substr(0, comma);
  read.has_comma = comma != word.npos;
  if (read.has_comma) read.destination = word.substr(comma + 1);
  return read;
}

}  // namespace tagwrt
