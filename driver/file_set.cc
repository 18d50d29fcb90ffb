#include "driver/file_set.h"

#include <new>

#include "translate/fatal.h"

namespace tagwrt {

void remember_file(FileSet& set, const FileIdentity& file) {
  // std::set reports a failed allocation only by throwing.
  try {
    set.files.insert(file);
  } catch (const std::bad_alloc&) {
    fatal(OUT_OF_MEMORY);
  }
}

void remember_file(FileSet& set, std::FILE* stream) {
  FileIdentity file;
  if (identify(stream, file)) remember_file(set, file);
}

bool holds(const FileSet& set, const FileIdentity& file) {
  return find_same_file(set.files, file) != set.files.end();
}

}  // namespace tagwrt
