#include "driver/named_sources.h"

#include <cstdio>
#include <string>

#include "driver/command_word.h"
#include "io/file_identity.h"

namespace tagwrt {
namespace {

// What the look-ahead is at: the guard it tells, and whether standard
// input has been told of yet.
struct LookAhead {
  WriteGuard& guard;
  bool standard_input_seen = false;
};

// Remembers the regular file that name reaches as a source (by that name)
// or as a jobfile; a name that could not be asked after may reach any file.
void note_file(LookAhead& look, const char* name, bool is_source) {
  const FileFacts facts = inspect(name);
  if (facts.kind == FileKind::UNKNOWN) look.guard.unknown = true;
  if (facts.kind != FileKind::REGULAR) return;
  if (is_source) {
    name_source(look.guard, facts.identity, name);
  } else {
    name_jobfile(look.guard, facts.identity);
  }
}

// Standard input as a source, told by its descriptor: a regular file there
// is a named source like any other, which no destination's name reaches.
void note_standard_input(LookAhead& look) {
  if (look.standard_input_seen) return;
  look.standard_input_seen = true;
  const FileFacts facts = inspect(stdin);
  if (facts.kind == FileKind::UNKNOWN) look.guard.unknown = true;
  if (facts.kind == FileKind::REGULAR) {
    name_source(look.guard, facts.identity, STANDARD_STREAM_NAME);
  }
}

// The source of a file specification. The word is cut at its first comma
// for as long as the file is asked after: a copy of a long word could take
// the memory the run needs later.
void note_source(LookAhead& look, char* word, const CommandWord& read) {
  if (is_standard_stream(read.name)) {
    note_standard_input(look);
    return;
  }
  char* comma = read.has_comma ? word + read.name.size() : nullptr;
  if (comma != nullptr) *comma = '\0';
  note_file(look, word, true);
  if (comma != nullptr) *comma = ',';
}

// The words of a jobfile, as the argument stream will hand them out, up
// to a nested jobfile, where the run will stop. False where the reading
// failed before the end.
bool note_words(LookAhead& look, JobfileInput& input, std::string& word) {
  for (;;) {
    const WordEnd end = read_word(input, word);
    if (end == WordEnd::READ_ERROR) return false;
    if (!word.empty()) {
      const CommandWord read = read_command_word(word);
      if (read.kind == WordKind::JOBFILE) {
        note_file(look, word.c_str() + 1, false);
        return true;
      }
      if (read.kind == WordKind::FILE_SPEC)
        note_source(look, word.data(), read);
    }
    if (end == WordEnd::END_OF_FILE) return true;
  }
}

// A jobfile the look-ahead cannot read to its end may name anything.
void look_into_jobfile(LookAhead& look, ArgumentStream& stream,
                       const char* argument) {
  FileFacts facts;
  std::FILE* jobfile = open_jobfile_stream(argument + 1, facts);
  if (jobfile == nullptr) {
    // A directory stops the run there; any other may be there by then.
    if (facts.kind != FileKind::DIRECTORY) look.guard.unknown = true;
    return;
  }
  bool read_whole = true;
  if (facts.kind == FileKind::REGULAR) {
    name_jobfile(look.guard, facts.identity);
    JobfileInput input = jobfile_input(jobfile);
    read_whole = note_words(look, input, stream.word);
  } else {
    // Read once only: now, before any file is written; the run reads the
    // copy.
    if (facts.kind == FileKind::UNKNOWN) look.guard.unknown = true;
    JobfileCopy& copy = stream.copies[argument];
    copy_jobfile(jobfile, copy);
    JobfileInput input = jobfile_input(copy);
    read_whole = note_words(look, input, stream.word) && !copy.read_error;
  }
  std::fclose(jobfile);
  if (!read_whole) look.guard.unknown = true;
}

}  // namespace

void collect_named_files(ArgumentStream& stream, WriteGuard& guard) {
  LookAhead look{guard};
  for (int i = 1; i < stream.count; ++i) {
    char* argument = stream.list[i];
    const CommandWord read = read_command_word(argument);
    switch (read.kind) {
    case WordKind::JOBFILE:
      look_into_jobfile(look, stream, argument);
      break;
    case WordKind::FILE_SPEC:
      note_source(look, argument, read);
      break;
    case WordKind::OPTION:
      break;
    }
  }
}

}  // namespace tagwrt
