#include "driver/arguments.h"

#include "driver/command_word.h"
#include "driver/write_guard.h"
#include "io/file_identity.h"
#include "translate/fatal.h"

namespace tagwrt {
namespace {

bool is_white_space(int ch) { return ch == ' ' || (ch >= 0x09 && ch <= 0x0D); }

bool ends_word(char ch) {
  const auto byte = static_cast<unsigned char>(ch);
  return is_white_space(byte) || byte >= 0x80;
}

// The next piece of the stream, a byte on hand at least; false at its end.
// A piece at a time: getc for each byte took most of what a run over many
// small files spent on its jobfile.
bool read_piece(JobfileInput& jobfile) {
  if (jobfile.stream == nullptr || jobfile.ended) return false;
  const std::size_t got =
      std::fread(jobfile.piece.data(), 1, jobfile.piece.size(), jobfile.stream);
  jobfile.next = jobfile.piece.data();
  jobfile.end = jobfile.next + got;
  jobfile.ended = got < jobfile.piece.size();
  return got != 0;
}

WordEnd end_of_input(const JobfileInput& jobfile) {
  const bool failed = jobfile.stream != nullptr ? std::ferror(jobfile.stream)
                                                : jobfile.copy->read_error;
  return failed ? WordEnd::READ_ERROR : WordEnd::END_OF_FILE;
}

void open_jobfile(ArgumentStream& stream, const char* argument) {
  // Allocated with the first jobfile; reserving again changes nothing.
  set_out_of_memory_text("\nNo room for jobfile buffer\n");
  stream.word.reserve(JOBFILE_WORD_START - 1);
  set_out_of_memory_text(OUT_OF_MEMORY);
  const auto copy = stream.copies.find(argument);
  if (copy != stream.copies.end()) {
    stream.jobfile = jobfile_input(copy->second);
  } else {
    FileFacts facts;
    std::FILE* jobfile = open_jobfile_stream(argument + 1, facts);
    if (jobfile == nullptr) fatal("\nCan't open jobfile: ", argument, "\n");
    stream.jobfile = jobfile_input(jobfile);
    if (stream.guard != nullptr && facts.kind == FileKind::REGULAR) {
      remember_read(*stream.guard, facts.identity);
    }
  }
  stream.jobfile_open = true;
  stream.jobfile_argument = argument;
}

void close_jobfile(ArgumentStream& stream) {
  if (stream.jobfile.stream != nullptr) std::fclose(stream.jobfile.stream);
  stream.jobfile.stream = nullptr;
  stream.jobfile.copy = nullptr;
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
  for (;; ++jobfile.next) {
    if (jobfile.next == jobfile.end && !read_piece(jobfile)) {
      return end_of_input(jobfile);
    }
    if (!is_white_space(static_cast<unsigned char>(*jobfile.next))) break;
  }
  // Any byte may begin a word; after it, white space or a high byte ends
  // it. Whole stretches of a piece are appended at once: the buffer grows
  // as std::string grows it, which keeps a word of any length cheap to
  // read; running out of memory is the one limit.
  word.push_back(*jobfile.next++);
  for (;;) {
    const char* const start = jobfile.next;
    while (jobfile.next != jobfile.end && !ends_word(*jobfile.next)) {
      ++jobfile.next;
    }
    word.append(start, jobfile.next);
    if (jobfile.next != jobfile.end) {
      ++jobfile.next;  // the byte that ends the word is dropped
      return WordEnd::MORE;
    }
    if (!read_piece(jobfile)) return end_of_input(jobfile);
  }
}

std::FILE* open_jobfile_stream(const char* name, FileFacts& facts) {
  std::FILE* jobfile = std::fopen(name, "r");
  if (jobfile == nullptr) {
    // Windows opens no directory as a file: it is told by its name.
    facts = inspect(name);
    if (facts.kind != FileKind::DIRECTORY && facts.kind != FileKind::ABSENT) {
      facts.kind = FileKind::UNKNOWN;
    }
    return nullptr;
  }
  facts = inspect(jobfile);
  if (facts.kind != FileKind::DIRECTORY) return jobfile;
  std::fclose(jobfile);
  return nullptr;
}

void copy_jobfile(std::FILE* stream, JobfileCopy& copy) {
  JobfileInput input = jobfile_input(stream);
  while (read_piece(input)) copy.bytes.append(input.next, input.end);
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
