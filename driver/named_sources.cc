#include "driver/named_sources.h"

#include <cstdio>
#include <string>

#include "driver/arguments.h"
#include "driver/command_word.h"
#include "io/file_identity.h"

namespace tagwrt {
namespace {

// The source of a file specification, if it is an existing regular file.
// The word is cut at its first comma for as long as the file is asked
// after: a copy of a long word could take the memory the run needs later.
void note_source(char* word, const CommandWord& read, FileSet& named) {
  if (is_standard_stream(read.name)) return;
  char* comma = read.has_comma ? word + read.name.size() : nullptr;
  if (comma != nullptr) *comma = '\0';
  FileIdentity file;
  if (identify(word, file)) remember_file(named, file);
  if (comma != nullptr) *comma = ',';
}

// The words of the jobfile, as the argument stream will hand them out, up
// to a nested jobfile, where the run will stop. A name that is no regular
// file is not even opened: a FIFO would wait for its writer, and what it
// gives is read once, by the run.
void look_into_jobfile(const char* name, std::string& word, FileSet& named) {
  FileIdentity file;
  if (!identify(name, file)) return;
  std::FILE* jobfile = std::fopen(name, "r");
  if (jobfile == nullptr) return;
  WordEnd end = WordEnd::MORE;
  while (end == WordEnd::MORE) {
    end = read_word(jobfile, word);
    if (end == WordEnd::READ_ERROR) break;
    if (word.empty()) continue;
    const CommandWord read = read_command_word(word);
    if (read.kind == WordKind::JOBFILE) break;
    if (read.kind == WordKind::FILE_SPEC) note_source(word.data(), read, named);
  }
  std::fclose(jobfile);
}

}  // namespace

void collect_named_sources(int count, char** list, std::string& word,
                           FileSet& named) {
  for (int i = 1; i < count; ++i) {
    char* argument = list[i];
    const CommandWord read = read_command_word(argument);
    switch (read.kind) {
    case WordKind::JOBFILE:
      look_into_jobfile(argument + 1, word, named);
      break;
    case WordKind::FILE_SPEC:
      note_source(argument, read, named);
      break;
    case WordKind::OPTION:
      break;
    }
  }
}

}  // namespace tagwrt
