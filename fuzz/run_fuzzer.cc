// Whole runs: in a fresh folder of sources, jobfiles and links to them, a
// command line and the words of two jobfiles made from the input, run by
// the driver itself. After each run, what the write guard promises must
// hold, judged from the files alone and a plain reading of the words:
//   - no file that the run names as a jobfile changed;
//   - no file that it names as a source changed, unless a destination
//     names it by the very name a source word does (a later stage);
//   - where a fault kept the look-ahead from a file, these two hold for
//     the files that held bytes: the guard then writes an empty one;
//   - a destination refused ("Can't open output") kept its bytes, unless
//     another file specification wrote into the same file;
//   - the status is 1 whenever a file was skipped or the run ended early.
//
// The input is read a byte at a time, each byte a piece of a word from
// TOKENS; the byte 0xFF moves on to the next of the command line, j.job
// and k.job, and after them two bytes may ask for a fault: the k-th of the
// run's opens, stats and reads of files fails, with one of a few errors.
// A run that ends early ends in this fatal(), which throws instead of
// ending the process; the streams the run left open are closed here.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run.h"
#include "fuzz/invariant.h"
#include "translate/fatal.h"

namespace fs = std::filesystem;

namespace {

struct RunEnded {};

// The pieces words are made of. "." is left out: standard input and output
// are the fuzzer's own.
constexpr std::string_view TOKENS[] = {
    "a.src",   "b.src", "c.asm", "la.src", "hb.src", "sub/../a.src",
    "./b.src", "out",   "lout",  "j.job",  "lj.job", "k.job",
    ",",       "@",     " ",     "s=1",    "p=L",    "+x",
    "a",       "sub",   "a.asm", "b.asm",  "\n",     "b",
};

const std::string SOURCE_A = "^1: nop\n\tjmp <1\n\t\\^2\n";
const std::string SOURCE_B = "\tjmp >3\n^3: ret\n";

// The call of the run that fails, as the input asks.
struct Fault {
  unsigned call = 0;  // from 1; 0: none
  int error = 0;
};

// Failures only. "No such file" is no failure: said of a name that reaches
// a file, it would be a file that another process made meanwhile, which
// the run cannot see; the guard takes the answer as true, as its user does.
constexpr int FAULT_ERRORS[] = {EIO, EACCES, EMFILE, ENFILE, ENOMEM};

struct Words {
  std::vector<std::string> command_line;
  std::string j_job, k_job;  // the jobfiles' text
  Fault fault;
};

Words words_of(const std::uint8_t* data, std::size_t size) {
  Words words;
  std::string segments[3];
  int segment = 0;
  std::size_t i = 0;
  for (; i < size; ++i) {
    if (data[i] == 0xFF) {
      if (++segment == 3) break;
      continue;
    }
    segments[segment] += TOKENS[data[i] % std::size(TOKENS)];
  }
  if (i + 2 < size) {
    words.fault.call = data[i + 1];
    words.fault.error = FAULT_ERRORS[data[i + 2] % std::size(FAULT_ERRORS)];
  }
  std::string word;
  for (char ch : segments[0] + " ") {
    if (ch != ' ' && ch != '\n') {
      word += ch;
    } else if (!word.empty()) {
      words.command_line.push_back(word);
      word.clear();
    }
  }
  words.j_job = segments[1];
  words.k_job = segments[2];
  return words;
}

// What the regular file holds; nothing for any other name.
std::string read_file(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return {};
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

void make_folder(const fs::path& folder, const Words& words) {
  fs::remove_all(folder);
  fs::create_directories(folder / "sub");
  write_file(folder / "a.src", SOURCE_A);
  write_file(folder / "b.src", SOURCE_B);
  write_file(folder / "c.asm", "old\n");
  write_file(folder / "j.job", words.j_job);
  write_file(folder / "k.job", words.k_job);
  fs::create_symlink("a.src", folder / "la.src");
  fs::create_hard_link(folder / "b.src", folder / "hb.src");
  fs::create_symlink("j.job", folder / "lj.job");
  fs::create_symlink("out", folder / "lout");
}

// The inode a name reaches, or 0.
ino_t inode_of(const std::string& name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? info.st_ino
                                                                 : 0;
}

// The words as a reader of the manual page takes them.
struct Named {
  std::set<ino_t> jobfiles, sources;
  std::set<ino_t> later_stages;  // named as sources and as destinations
};

struct Reading {
  std::vector<std::string> jobfiles;
  std::set<std::string> sources, destinations;
};

void read_word(const std::string& word, Reading& reading) {
  if (word.starts_with('@')) {
    reading.jobfiles.push_back(word.substr(1));
    return;
  }
  const char first = static_cast<char>(word[0] | 0x20);
  if ((word.size() >= 2 && word[1] == '=' && (first == 's' || first == 'p')) ||
      word == "+x" || word == "-x" || word == "+X" || word == "-X") {
    return;
  }
  const std::size_t comma = word.find(',');
  reading.sources.insert(word.substr(0, comma));
  if (comma != word.npos) reading.destinations.insert(word.substr(comma + 1));
}

// The words of a jobfile, as they are split, up to a nested jobfile.
void read_jobfile(const std::string& text, Reading& reading) {
  std::string word;
  const std::size_t jobfiles = reading.jobfiles.size();
  for (char ch : text + " ") {
    const auto byte = static_cast<unsigned char>(ch);
    const bool ends = byte == ' ' || (byte >= 0x09 && byte <= 0x0D) ||
                      (byte >= 0x80 && !word.empty());
    if (!ends) {
      word += ch;
      continue;
    }
    if (!word.empty()) read_word(word, reading);
    word.clear();
    if (reading.jobfiles.size() > jobfiles) return;
  }
}

Named named_by(const Words& words) {
  Reading reading;
  for (const std::string& word : words.command_line) read_word(word, reading);
  const std::vector<std::string> on_the_command_line = reading.jobfiles;
  for (const std::string& name : on_the_command_line) {
    read_jobfile(read_file(name), reading);
  }
  Named named;
  for (const std::string& name : reading.jobfiles) {
    named.jobfiles.insert(inode_of(name));
  }
  for (const std::string& name : reading.sources) {
    named.sources.insert(inode_of(name));
    if (reading.destinations.contains(name)) {
      named.later_stages.insert(inode_of(name));
    }
  }
  named.jobfiles.erase(0);
  named.sources.erase(0);
  return named;
}

// The regular files of the folder, by inode.
std::map<ino_t, std::string> contents() {
  std::map<ino_t, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(".")) {
    if (entry.is_symlink() || !entry.is_regular_file()) continue;
    files[inode_of(entry.path().string())] = read_file(entry.path());
  }
  return files;
}

// The run's console: which destinations were refused, which written.
struct Outcome {
  std::set<std::string> refused, written;
  bool skipped = false;
};

Outcome outcome_of(const std::string& console) {
  static const std::regex progress(
      "    (.*?) -> (.*?)    (Can't open (source|output)|No errors|\\d+ "
      "errors?)");
  Outcome outcome;
  for (std::sregex_iterator it(console.begin(), console.end(), progress), end;
       it != end; ++it) {
    const std::string destination = (*it)[2];
    const std::string result = (*it)[3];
    if (result.starts_with("Can't")) outcome.skipped = true;
    if (result == "Can't open output") outcome.refused.insert(destination);
    if (!result.starts_with("Can't")) outcome.written.insert(destination);
  }
  return outcome;
}

// The fault of the run under way, counted down at each call of the run.
struct Faults {
  bool armed = false;  // only the run's calls count, not the fuzzer's
  unsigned left = 0;   // calls until the one that fails
  int error = 0;
  bool failed = false;  // the call has failed
};
Faults faults;

bool fails_now() {
  if (!faults.armed || faults.left == 0 || --faults.left != 0) return false;
  errno = faults.error;
  faults.failed = true;
  return true;
}

// The C library's own function of that name.
template <typename Function>
Function next_of(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Closes what a run that ended early left open.
void close_left_open(tagwrt::Run& run) {
  if (tagwrt::writer_running(run.sink.writer)) {
    tagwrt::stop_writer(*run.sink.writer);
  }
  if (run.sink.stream != nullptr) std::fclose(run.sink.stream);
  if (run.window.stream != nullptr) std::fclose(run.window.stream);
  if (run.arguments.jobfile.stream != nullptr) {
    std::fclose(run.arguments.jobfile.stream);
  }
}

// Runs the words as a command line; the exit status, and what the run
// wrote to standard error.
int run_words(const Words& words, std::string& console) {
  std::vector<std::string> arguments = {"tagwrt"};
  arguments.insert(arguments.end(), words.command_line.begin(),
                   words.command_line.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* real_stderr = stderr;
  stderr = open_memstream(&text, &size);
  auto run = std::make_unique<tagwrt::Run>();
  int status = 1;
  faults = {true, words.fault.call, words.fault.error, false};
  try {
    status = tagwrt::run_command_line(*run, static_cast<int>(argv.size()) - 1,
                                      argv.data());
  } catch (const RunEnded&) {
    close_left_open(*run);
  }
  faults.armed = false;
  std::fclose(stderr);
  stderr = real_stderr;
  console.assign(text, size);
  std::free(text);
  return status;
}

void check_run(const Words& words) {
  const Named named = named_by(words);
  const std::map<ino_t, std::string> before = contents();
  std::string console;
  const int status = run_words(words, console);
  const std::map<ino_t, std::string> after = contents();
  const Outcome outcome = outcome_of(console);
  std::set<ino_t> written;
  for (const std::string& name : outcome.written)
    written.insert(inode_of(name));
  for (const auto& [inode, content] : before) {
    const auto now = after.find(inode);
    if (now != after.end() && now->second == content) continue;
    if (faults.failed && content.empty()) continue;
    if (named.jobfiles.contains(inode)) fail("a named jobfile changed");
    if (named.sources.contains(inode) && !named.later_stages.contains(inode)) {
      fail("a named source changed");
    }
  }
  for (const std::string& name : outcome.refused) {
    const ino_t inode = inode_of(name);
    const auto was = before.find(inode);
    if (was == before.end() || written.contains(inode)) continue;
    if (after.at(inode) != was->second) fail("a refused destination changed");
  }
  const bool ended_early =
      console.find("Next substitution value") == console.npos;
  if ((outcome.skipped || ended_early) && status != 1) {
    fail("status 0 after a skipped file or an early end");
  }
}

fs::path folder;

void remove_folder() { fs::remove_all(folder); }

}  // namespace

// The calls by which the run opens, asks after and reads its files, made
// to fail where the input asks: the fuzzer's own, here, take the place of
// the C library's, which they call on.
extern "C" int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & O_CREAT) {
    std::va_list rest;
    va_start(rest, flags);
    mode = va_arg(rest, mode_t);
    va_end(rest);
  }
  if (fails_now()) return -1;
  static const auto real = next_of<int (*)(const char*, int, ...)>("open");
  return real(path, flags, mode);
}

extern "C" FILE* fopen(const char* path, const char* mode) {
  if (fails_now()) return nullptr;
  static const auto real =
      next_of<FILE* (*)(const char*, const char*)>("fopen");
  return real(path, mode);
}

extern "C" ssize_t read(int descriptor, void* into, std::size_t size) {
  if (fails_now()) return -1;
  static const auto real =
      next_of<ssize_t (*)(int, void*, std::size_t)>("read");
  return real(descriptor, into, size);
}

extern "C" std::size_t fread(void* into, std::size_t size, std::size_t count,
                             FILE* stream) {
  if (fails_now()) {
    stream->_flags |= _IO_ERR_SEEN;
    return 0;
  }
  static const auto real =
      next_of<std::size_t (*)(void*, std::size_t, std::size_t, FILE*)>("fread");
  return real(into, size, count, stream);
}

extern "C" int stat(const char* path, struct stat* info) {
  if (fails_now()) return -1;
  static const auto real = next_of<int (*)(const char*, struct stat*)>("stat");
  return real(path, info);
}

extern "C" int fstat(int descriptor, struct stat* info) {
  if (fails_now()) return -1;
  static const auto real = next_of<int (*)(int, struct stat*)>("fstat");
  return real(descriptor, info);
}

// The run ends here instead of ending the process.
[[noreturn]] void tagwrt::fatal(std::string_view text,
                                std::string_view argument,
                                std::string_view tail) {
  for (std::string_view piece : {text, argument, tail}) {
    std::fwrite(piece.data(), 1, piece.size(), stderr);
  }
  throw RunEnded{};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char name[] = "/tmp/tagwrt-run-fuzzer-XXXXXX";
  if (mkdtemp(name) == nullptr) fail("no folder to run in");
  folder = name;
  std::atexit(remove_folder);
  // Diagnostics would only flood the log.
  stdout = std::fopen("/dev/null", "w");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const Words words = words_of(data, size);
  if (words.command_line.empty()) return 0;  // the usage
  const fs::path back = fs::current_path();
  make_folder(folder / "f", words);
  fs::current_path(folder / "f");
  check_run(words);
  fs::current_path(back);
  return 0;
}
