// What a run must never write into, whatever name, link or stream leads
// there: a file it has read (a source or a jobfile); a file that the
// command line or a jobfile names as a jobfile; a file named as a source,
// unless the destination is given by that very name (the translation is
// then a later stage's source); and a file it has already written the
// translation of another source into. What cannot be told is refused, and
// where a named file could not be told, or a jobfile could not be read
// whole before the run began, any file that holds bytes may be one of
// them: then only a file this run wrote, or an empty one, is written.
// Only regular files are guarded: a terminal, a pipe or /dev/null takes
// any number of translations.
#ifndef TAGWRT_DRIVER_WRITE_GUARD_H_
#define TAGWRT_DRIVER_WRITE_GUARD_H_

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "driver/file_table.h"
#include "io/file_identity.h"

namespace tagwrt {

enum class SourceKind {
  FILE,            // a regular file, known by its identity
  STANDARD_INPUT,  // a terminal, pipe or device on standard input
  OTHER,           // any other stream: the same as no other source
};

struct SourceKey {
  SourceKind kind = SourceKind::OTHER;
  FileIdentity file;         // for FILE only
  std::uint32_t number = 0;  // the same number, the same source
};

// How the destination was chosen.
enum class Route {
  DERIVED_NAME,     // no comma: the name comes from the source's
  GIVEN_NAME,       // after the comma
  STANDARD_OUTPUT,  // "."
};

struct WriteGuard {
  FileTable files;            // everything known of each regular file
  bool unknown = false;       // a named file or a jobfile the look-ahead missed
  std::uint32_t sources = 0;  // the numbers handed out so far
};

// The destination asked about: the regular file it reaches, and the name
// it was reached by (empty for standard output).
struct Destination {
  FileFacts file;
  std::string_view name;
};

// What the look-ahead finds: a source the command line names by name, and
// a file it names as a jobfile. Running out of memory for it is fatal.
void name_source(WriteGuard& guard, const FileIdentity& file,
                 std::string_view name);
void name_jobfile(WriteGuard& guard, const FileIdentity& file);

// Makes room for a destination of each file known so far, at once.
void expect_destinations(WriteGuard& guard);

// Remembers that the run opened the regular file to read it; the number
// of the file as a source. Running out of memory for it, or more than
// 2^28 sources, is fatal.
std::uint32_t remember_read(WriteGuard& guard, const FileIdentity& file);

// Which source the opened stream is, from what it is; a regular file is
// remembered as read.
SourceKey key_of_source(WriteGuard& guard, std::FILE* source,
                        const FileFacts& facts);

// True when the translation of source may go into the regular file, by
// the route.
bool may_write(WriteGuard& guard, const Destination& destination,
               const SourceKey& source, Route route);

// Remembers that the translation of source goes into the regular file.
// Running out of memory for it is fatal.
void remember_written(WriteGuard& guard, const FileIdentity& file,
                      const SourceKey& source, Route route);

}  // namespace tagwrt

#endif  // TAGWRT_DRIVER_WRITE_GUARD_H_
