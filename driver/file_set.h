// A set of regular files, each known by its identity: a file is in it by
// whatever name, link or stream it is reached.
#ifndef TAGWRT_DRIVER_FILE_SET_H_
#define TAGWRT_DRIVER_FILE_SET_H_

#include <cstdio>
#include <set>

#include "io/file_identity.h"

namespace tagwrt {

struct FileSet {
  std::set<FileIdentity> files;
};

// Adds the file, or the opened stream if it is a regular file. Running out
// of memory for it is fatal.
void remember_file(FileSet& set, const FileIdentity& file);
void remember_file(FileSet& set, std::FILE* stream);

// True when the file is in the set.
bool holds(const FileSet& set, const FileIdentity& file);

}  // namespace tagwrt

#endif  // TAGWRT_DRIVER_FILE_SET_H_
