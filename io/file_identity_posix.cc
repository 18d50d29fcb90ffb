#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "io/file_identity.h"

namespace tagwrt {
namespace {

FileFacts facts_of(const struct stat& info) {
  FileFacts facts;
  if (S_ISREG(info.st_mode)) {
    facts.kind = FileKind::REGULAR;
    facts.identity = {0, static_cast<std::uint64_t>(info.st_ino),
                      static_cast<std::uint64_t>(info.st_dev)};
    facts.size = static_cast<std::uint64_t>(info.st_size);
  } else {
    facts.kind = S_ISDIR(info.st_mode) ? FileKind::DIRECTORY : FileKind::OTHER;
  }
  return facts;
}

// Errors that say the name leads nowhere, so that nothing can be opened
// by it either; any other error leaves the question open.
bool names_nothing(int error) {
  return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG ||
         error == ELOOP;
}

}  // namespace

FileFacts inspect(std::FILE* stream) {
  struct stat info;
  if (fstat(fileno(stream), &info) != 0) return {};
  return facts_of(info);
}

FileFacts inspect(const char* name) {
  struct stat info;
  if (stat(name, &info) == 0) return facts_of(info);
  FileFacts facts;
  if (names_nothing(errno)) facts.kind = FileKind::ABSENT;
  return facts;
}

bool same_volume(std::uint64_t a, std::uint64_t b) { return a == b; }

}  // namespace tagwrt
