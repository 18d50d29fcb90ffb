#include "driver/arguments.h"

#include "driver/command_word.h"
#include "io/file_identity.h"
#include "translate/fatal.h"

namespace tagwrt {
namespace {

bool is_white_space(int ch) { return ch == ' ' || (ch >= 0x09 && ch <= 0x0D); }

WordEnd end_of_input(std::FILE* jobfile) {
  return std::ferror(jobfile) ? WordEnd::READ_ERROR : WordEnd::END_OF_FILE;
}

void open_jobfile(ArgumentStream& stream, const char* argument) {
  // Allocated with the first jobfile; reserving again changes nothing.
  set_out_of_memory_text("\nNo room for jobfile buffer\n");
  stream.word.reserve(JOBFILE_WORD_START - 1);
  set_out_of_memory_text(OUT_OF_MEMORY);
  std::FILE* jobfile = std::fopen(argument + 1, "r");
  if (jobfile != nullptr && is_directory(jobfile)) {
    std::fclose(jobfile);
    jobfile = nullptr;
  }
  if (jobfile == nullptr) fatal("\nCan't open jobfile: ", argument, "\n");
  if (stream.read_files != nullptr) remember_file(*stream.read_files, jobfile);
  stream.jobfile = jobfile;
  stream.jobfile_argument = argument;
}

// The next word of the open jobfile; closes it once its end is reached.
void take_jobfile_word(ArgumentStream& stream) {
  switch (read_word(stream.jobfile, stream.word)) {
  case WordEnd::MORE:
    break;
  case WordEnd::END_OF_FILE:
    std::fclose(stream.jobfile);
    stream.jobfile = nullptr;
    break;
  case WordEnd::READ_ERROR:
    fatal("\nError reading jobfile: ", stream.jobfile_argument, "\n");
  }
  if (read_command_word(stream.word).kind == WordKind::JOBFILE) {
    fatal("\nAttempt to nest jobfiles: ", stream.word, "\n");
  }
}

}  // namespace

WordEnd read_word(std::FILE* jobfile, std::string& word) {
  word.clear();
  int ch = std::getc(jobfile);
  while (ch != EOF && is_white_space(ch)) ch = std::getc(jobfile);
  for (; ch != EOF; ch = std::getc(jobfile)) {
    if (!word.empty() && (is_white_space(ch) || ch >= 0x80)) {
      return WordEnd::MORE;
    }
    // The buffer grows as std::string grows it, which keeps a word of any
    // length cheap to read; running out of memory is the one limit.
    word.push_back(static_cast<char>(ch));
  }
  return end_of_input(jobfile);
}

char* next_argument(ArgumentStream& stream) {
  for (;;) {
    if (stream.jobfile != nullptr) {
      take_jobfile_word(stream);
      if (!stream.word.empty()) return stream.word.data();
      continue;
    }
    if (--stream.count <= 0) return nullptr;
    char* argument = *++stream.list;
    if (read_command_word(argument).kind != WordKind::JOBFILE) return argument;
    open_jobfile(stream, argument);
  }
}

}  // namespace tagwrt
