#include "driver/file_set.h"

namespace tagwrt {

void remember_file(FileSet& set, const FileIdentity& file) {
  set.files.insert(file);
}

void remember_file(FileSet& set, std::FILE* stream) {
  const FileFacts facts = inspect(stream);
  if (facts.kind == FileKind::REGULAR) remember_file(set, facts.identity);
}

bool holds(const FileSet& set, const FileIdentity& file) {
  return find_same_file(set.files, file) != set.files.end();
}

}  // namespace tagwrt
