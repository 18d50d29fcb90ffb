/*
 * Answers each question with one fstat or stat call; a failed call counts as no.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "io/file_identity.h"

namespace tagwrt {
namespace {

bool regular_file(const struct stat& info, FileIdentity& identity) {
  if (!S_ISREG(info.st_mode)) return false;
  // Written only for a regular file: on false the caller's identity keeps its old value.
  identity = {0, static_cast<std::uint64_t>(info.st_ino),
              static_cast<std::uint64_t>(info.st_dev)};
  return true;
}

}  // namespace

bool is_directory(std::FILE* stream) {
  struct stat info;
  return fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode);
}

bool identify(std::FILE* stream, FileIdentity& identity) {
  struct stat info;
  return fstat(fileno(stream), &info) == 0 && regular_file(info, identity);
}

bool identify(const char* name, FileIdentity& identity) {
  struct stat info;
  // stat follows symbolic links, so a link gives its target's identity.
  return stat(name, &info) == 0 && regular_file(info, identity);
}

bool same_volume(std::uint64_t a, std::uint64_t b) { return a == b; }

}  // namespace tagwrt
