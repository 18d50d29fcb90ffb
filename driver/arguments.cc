#include "driver/arguments.h"

#include "driver/command_word.h"
#include "io/file_identity.h"
#include "translate/fatal.h"

namespace tagwrt {
namespace {

bool is_white_space(int ch) { return ch == ' ' || (ch >= 0x09 && ch <= 0x0D); }

int next_byte(JobfileInput& jobfile) {
  if (jobfile.stream != nullptr) return std::getc(jobfile.stream);
  const std::string& bytes = jobfile.copy->bytes;
  if (jobfile.at == bytes.size()) return EOF;
  return static_cast<unsigned char>(bytes[jobfile.at++]);
}

WordEnd end_of_input(const JobfileInput& jobfile) {
  const bool failed = jobfile.stream != nullptr ? std::ferror(jobfile.stream)
                                                : jobfile.copy->read_error;
  return failed ? WordEnd::READ_ERROR : WordEnd::END_OF_FILE;
}

std::FILE* open_stream(const char* argument) {
  std::FILE* jobfile = std::fopen(argument + 1, "r");
  if (jobfile != nullptr && inspect(jobfile).kind == FileKind::DIRECTORY) {
    std::fclose(jobfile);
    jobfile = nullptr;
  }
  if (jobfile == nullptr) fatal("\nCan't open jobfile: ", argument, "\n");
  return jobfile;
}

void open_jobfile(ArgumentStream& stream, const char* argument) {
  // Allocated with the first jobfile; reserving again changes nothing.
  set_out_of_memory_text("\nNo room for jobfile buffer\n");
  stream.word.reserve(JOBFILE_WORD_START - 1);
  set_out_of_memory_text(OUT_OF_MEMORY);
  stream.jobfile = {};
  const auto copy = stream.copies.find(argument);
  if (copy != stream.copies.end()) {
    stream.jobfile.copy = &copy->second;
  } else {
    stream.jobfile.stream = open_stream(argument);
    if (stream.read_files != nullptr) {
      remember_file(*stream.read_files, stream.jobfile.stream);
    }
  }
  stream.jobfile_open = true;
  stream.jobfile_argument = argument;
}

void close_jobfile(ArgumentStream& stream) {
  if (stream.jobfile.stream != nullptr) std::fclose(stream.jobfile.stream);
  stream.jobfile = {};
  stream.jobfile_open = false;
}

// The next word of the open jobfile; closes it once its end is reached.
void take_jobfile_word(ArgumentStream& stream) {
  switch (read_word(stream.jobfile, stream.word)) {
  case WordEnd::MORE:
    break;
  case WordEnd::END_OF_FILE:
    close_jobfile(stream);
    break;
  case WordEnd::READ_ERROR:
    fatal("\nError reading jobfile: ", stream.jobfile_argument, "\n");
  }
  if (read_command_word(stream.word).kind == WordKind::JOBFILE) {
    fatal("\nAttempt to nest jobfiles: ", stream.word, "\n");
  }
}

}  // namespace

WordEnd read_word(JobfileInput& jobfile, std::string& word) {
  word.clear();
  int ch = next_byte(jobfile);
  while (ch != EOF && is_white_space(ch)) ch = next_byte(jobfile);
  for (; ch != EOF; ch = next_byte(jobfile)) {
    if (!word.empty() && (is_white_space(ch) || ch >= 0x80)) {
      return WordEnd::MORE;
    }
    // The buffer grows as std::string grows it, which keeps a word of any
    // length cheap to read; running out of memory is the one limit.
    word.push_back(static_cast<char>(ch));
  }
  return end_of_input(jobfile);
}

WordEnd read_word(std::FILE* jobfile, std::string& word) {
  JobfileInput input{jobfile};
  return read_word(input, word);
}

void copy_jobfile(std::FILE* stream, JobfileCopy& copy) {
  // A short piece is the end, or an error: a terminal gives more after
  // Ctrl-D, and is not asked again.
  char piece[4096];
  std::size_t got;
  do {
    got = std::fread(piece, 1, sizeof piece, stream);
    copy.bytes.append(piece, got);
  } while (got == sizeof piece);
  copy.read_error = std::ferror(stream) != 0;
}

char* next_argument(ArgumentStream& stream) {
  for (;;) {
    if (stream.jobfile_open) {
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
