#include "driver/named_sources.h"

#include <cstdio>
#include <string>

#include "driver/command_word.h"
#include "io/file_identity.h"

namespace tagwrt {
namespace {

// Remembers the file name reaches in set; a name that could not be asked
// after may reach any file.
void note_file(const char* name, FileList& list, NamedFiles& named,
               bool is_source) {
  const FileFacts facts = inspect(name);
  if (facts.kind == FileKind::UNKNOWN) named.unknown = true;
  if (facts.kind != FileKind::REGULAR) return;
  add_file(list, facts.identity);
  if (is_source) add_name(named.source_names, name);
}

// The source of a file specification. The word is cut at its first comma
// for as long as the file is asked after: a copy of a long word could take
// the memory the run needs later.
void note_source(char* word, const CommandWord& read, NamedFiles& named) {
  if (is_standard_stream(read.name)) return;
  char* comma = read.has_comma ? word + read.name.size() : nullptr;
  if (comma != nullptr) *comma = '\0';
  note_file(word, named.sources, named, true);
  if (comma != nullptr) *comma = ',';
}

// The words of a jobfile, as the argument stream will hand them out, up
// to a nested jobfile, where the run will stop.
void note_words(JobfileInput& input, std::string& word, NamedFiles& named) {
  WordEnd end = WordEnd::MORE;
  while (end == WordEnd::MORE) {
    end = read_word(input, word);
    if (end == WordEnd::READ_ERROR || word.empty()) continue;
    const CommandWord read = read_command_word(word);
    if (read.kind == WordKind::JOBFILE) {
      note_file(word.c_str() + 1, named.jobfiles, named, false);
      break;
    }
    if (read.kind == WordKind::FILE_SPEC) note_source(word.data(), read, named);
  }
}

void look_into_regular_jobfile(const char* name, std::string& word,
                               NamedFiles& named) {
  std::FILE* jobfile = std::fopen(name, "r");
  if (jobfile == nullptr) return;
  JobfileInput input = jobfile_input(jobfile);
  note_words(input, word, named);
  std::fclose(jobfile);
}

// A jobfile that may not give the same words twice is read whole now,
// before any file is written; the run reads the copy.
void copy_stream_jobfile(ArgumentStream& stream, const char* argument,
                         NamedFiles& named) {
  std::FILE* jobfile = std::fopen(argument + 1, "r");
  if (jobfile == nullptr) {
    named.unknown = true;  // it may open for the run, unread by the guard
    return;
  }
  const FileFacts facts = inspect(jobfile);
  if (facts.kind == FileKind::DIRECTORY) {  // the run refuses it
    std::fclose(jobfile);
    return;
  }
  if (facts.kind == FileKind::REGULAR) {
    add_file(named.jobfiles, facts.identity);
  } else if (facts.kind == FileKind::UNKNOWN) {
    named.unknown = true;
  }
  JobfileCopy& copy = stream.copies[argument];
  copy_jobfile(jobfile, copy);
  std::fclose(jobfile);
  JobfileInput input = jobfile_input(copy);
  note_words(input, stream.word, named);
}

void look_into_jobfile(ArgumentStream& stream, const char* argument,
                       NamedFiles& named) {
  const char* name = argument + 1;
  const FileFacts facts = inspect(name);
  switch (facts.kind) {
  case FileKind::REGULAR:
    add_file(named.jobfiles, facts.identity);
    look_into_regular_jobfile(name, stream.word, named);
    break;
  case FileKind::ABSENT:
  case FileKind::DIRECTORY:  // the run says it cannot open either
    break;
  case FileKind::OTHER:
  case FileKind::UNKNOWN:
    copy_stream_jobfile(stream, argument, named);
    break;
  }
}

}  // namespace

void collect_named_files(ArgumentStream& stream, NamedFiles& named) {
  for (int i = 1; i < stream.count; ++i) {
    char* argument = stream.list[i];
    const CommandWord read = read_command_word(argument);
    switch (read.kind) {
    case WordKind::JOBFILE:
      look_into_jobfile(stream, argument, named);
      break;
    case WordKind::FILE_SPEC:
      note_source(argument, read, named);
      break;
    case WordKind::OPTION:
      break;
    }
  }
  settle(named);
}

}  // namespace tagwrt
