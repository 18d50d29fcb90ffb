// A set of regular files, each known by its identity: a file is in it by
// whatever name, link or stream it is reached.
#ifndef TAGWRT_DRIVER_FILE_SET_H_
#define TAGWRT_DRIVER_FILE_SET_H_

#include <cstddef>
#include <cstdio>
#include <set>
#include <vector>

#include "driver/stored_identity.h"
#include "io/file_identity.h"

namespace tagwrt {

struct FileSet {
  std::set<FileIdentity> files;
};

// Files gathered first and asked about only after: sorted once, which
// takes a fifth of the memory of a FileSet, and less time.
struct FileList {
  std::vector<StoredIdentity> files;  // in order once settled
  IdentityRests rests;
};

// Adds the file, or the opened stream if it is a regular file. Running out
// of memory for it is fatal.
void remember_file(FileSet& set, const FileIdentity& file);
void remember_file(FileSet& set, std::FILE* stream);

// True when the file is in the set.
bool holds(const FileSet& set, const FileIdentity& file);

// Adds the file to the list, which is then no longer settled. Running out
// of memory for it is fatal.
void add_file(FileList& list, const FileIdentity& file);

// Sorts the list and drops what stands in it twice: it may be asked then.
void settle(FileList& list);

// The places [first, end) in the settled list whose file id has the low
// half of the file's: those of them that are the same file as it may be
// the file.
struct Places {
  std::size_t first, end;
};
Places places_of_id(const FileList& list, const FileIdentity& file);

// The identity at a place in the list.
inline FileIdentity file_at(const FileList& list, std::size_t place) {
  return identity_of(list.rests, list.files[place]);
}

// True when the file is in the settled list.
bool holds(const FileList& list, const FileIdentity& file);

// The entry of an ordered set of identities that may be the same file as
// file (on Windows a volume may be unknown), or end(). All identities of
// one file id stand together, from first_of_id on.
inline auto find_same_file(const std::set<FileIdentity>& ordered,
                           const FileIdentity& file) {
  for (auto it = ordered.lower_bound(first_of_id(file));
       it != ordered.end() && same_id(*it, file); ++it) {
    if (same_file(*it, file)) return it;
  }
  return ordered.end();
}

}  // namespace tagwrt

#endif  // TAGWRT_DRIVER_FILE_SET_H_
