// The destination files a run has written, and what went into each: 16
// bytes a file, in the order of their identities, where a tree took 80.
// Files made one after the other mostly come in that order, and go at the
// end; any other waits in a short ordered stretch after the rest, which
// is merged in once it is full, so that no insert moves the whole table.
#ifndef TAGWRT_DRIVER_WRITTEN_FILES_H_
#define TAGWRT_DRIVER_WRITTEN_FILES_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "driver/stored_identity.h"
#include "io/file_identity.h"

namespace tagwrt {

inline constexpr int SOURCE_REFERENCE_BITS = 30;

// What went into one destination file so far, in 4 bytes. The source is
// kept by reference, where its key takes 32 (write_guard.h).
struct Written {
  std::uint32_t source : SOURCE_REFERENCE_BITS = 0;  // the first source into it
  std::uint32_t other_sources : 1 = 0;  // and another, to standard output
  std::uint32_t by_name : 1 = 0;        // a translation reached it by name
};

struct WrittenFile {
  StoredIdentity file;
  Written written;
};

struct WrittenFiles {
  // [0, in_order) in order, then the recent ones, in order.
  std::vector<WrittenFile> files;
  std::size_t in_order = 0;
  IdentityRests rests;
};

// What went into the file, nullptr where nothing did: of the files that
// may be the same file as it (on Windows a volume may be unknown), the
// first in order.
Written* find_written(WrittenFiles& table, const FileIdentity& file);
const Written* find_written(const WrittenFiles& table,
                            const FileIdentity& file);

// Makes room for count files at once: a table that grows by doubling
// holds the old room and the new for a while, and room never written
// costs no memory. Running out of memory for it is fatal.
void expect_written(WrittenFiles& table, std::size_t count);

// Adds a file that find_written does not find. Running out of memory for
// it is fatal.
void add_written(WrittenFiles& table, const FileIdentity& file,
                 const Written& written);

}  // namespace tagwrt

#endif  // TAGWRT_DRIVER_WRITTEN_FILES_H_
