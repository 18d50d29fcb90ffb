/*
 * Answers the identity questions with fstat and stat: two files are the same when device and inode
 * agree, whatever links lead to them. A query that fails makes the answer false.
 */
#include "driver/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tagwrt {
namespace {

bool identify(std::FILE* stream, struct stat& info) {
  return fstat(fileno(stream), &info) == 0;
}

bool same_regular_file(const struct stat& a, const struct stat& b) {
  // Testing a alone is enough, since equal numbers make b the same file; a terminal or pipe used
  // at both ends does not count.
  return S_ISREG(a.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool is_directory(std::FILE* stream) {
  struct stat info;
  return identify(stream, info) && S_ISDIR(info.st_mode);
}

bool same_file(std::FILE* source, const char* destination_name) {
  struct stat source_info, destination_info;
  return identify(source, source_info) &&
         stat(destination_name, &destination_info) == 0 &&
         same_regular_file(source_info, destination_info);
}

bool same_file(std::FILE* source, std::FILE* destination) {
  struct stat source_info, destination_info;
  return identify(source, source_info) &&
         identify(destination, destination_info) &&
         same_regular_file(source_info, destination_info);
}

}  // namespace tagwrt
