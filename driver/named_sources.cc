#include "driver/named_sources.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "driver/arguments.h"
#include "driver/filespec.h"
#include "driver/options.h"
#include "io/file_identity.h"

namespace tagwrt {
namespace {

// The word is cut at its first comma for as long as the file is asked
// after: a copy of a long word could take the memory the run needs later.
void note_word(char* word, FileSet& named) {
  if (is_option(word)) return;
  char* comma = std::strchr(word, ',');
  if (comma != nullptr) *comma = '\0';
  FileIdentity file;
  if (word != STANDARD_STREAM_NAME && identify(word, file)) {
    remember_file(named, file);
  }
  if (comma != nullptr) *comma = ',';
}

// The words of the jobfile, as the argument stream will hand them out. A
// name that is no regular file is not even opened: a FIFO would wait for
// its writer, and what it gives is read once, by the run.
void look_into_jobfile(const char* name, std::string& word, FileSet& named) {
  FileIdentity file;
  if (!identify(name, file)) return;
  std::FILE* jobfile = std::fopen(name, "r");
  if (jobfile == nullptr) return;
  WordEnd end = WordEnd::MORE;
  while (end == WordEnd::MORE) {
    end = read_word(jobfile, word);
    if (end == WordEnd::NO_MEMORY || end == WordEnd::READ_ERROR) break;
    if (word.starts_with('@')) break;
    if (!word.empty()) note_word(word.data(), named);
  }
  std::fclose(jobfile);
}

}  // namespace

void collect_named_sources(int count, char** list, std::string& word,
                           FileSet& named) {
  for (int i = 1; i < count; ++i) {
    char* argument = list[i];
    if (argument[0] == '@') {
      look_into_jobfile(argument + 1, word, named);
    } else {
      note_word(argument, named);
    }
  }
}

}  // namespace tagwrt
