// What a run must never write into, whatever name, link or stream leads
// there: a file it has read (a source or a jobfile); a file that the
// command line or a jobfile names as a jobfile; a file named as a source,
// unless the destination is given by that very name (the translation is
// then a later stage's source); and a file it has already written the
// translation of another source into. What cannot be told is refused.
// Only regular files are guarded: a terminal, a pipe or /dev/null takes
// any number of translations.
#ifndef TAGWRT_DRIVER_WRITE_GUARD_H_
#define TAGWRT_DRIVER_WRITE_GUARD_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "driver/file_set.h"
#include "driver/name_list.h"
#include "driver/written_files.h"
#include "io/file_identity.h"

namespace tagwrt {

enum class SourceKind {
  FILE,            // a regular file, known by its identity
  STANDARD_INPUT,  // a terminal, pipe or device on standard input
  OTHER,           // any other stream: the same as no other source
};

struct SourceKey {
  SourceKind kind = SourceKind::OTHER;
  FileIdentity file;  // for FILE only
};

// The bit of a reference that says the source is not a named one.
inline constexpr std::uint32_t UNNAMED_SOURCE = 1u
                                                << (SOURCE_REFERENCE_BITS - 1);

// How the destination was chosen.
enum class Route {
  DERIVED_NAME,     // no comma: the name comes from the source's
  GIVEN_NAME,       // after the comma
  STANDARD_OUTPUT,  // "."
};

// What the look-ahead found the whole command line to name, before the
// run acts on its first word.
struct NamedFiles {
  FileList sources;   // existing regular files named as sources
  FileList jobfiles;  // existing regular files named as jobfiles
  // The names those sources are named by, as written.
  NameList source_names;
  bool unknown = false;  // a named file that could not be identified
};

// Sorts what the look-ahead gathered, once, before it is asked.
void settle(NamedFiles& named);

struct WriteGuard {
  // The files opened so far, sources and jobfiles: a mark beside each named
  // source, which most sources are, and the others in a set.
  std::vector<bool> named_read;  // by place in named.sources
  FileSet read;
  NamedFiles named;
  WrittenFiles written;
  // The sources written from that are not named sources as they are (a
  // stream, a file the look-ahead did not name): Written::source is the
  // place of a source in named.sources, or UNNAMED_SOURCE and its place
  // here.
  std::vector<SourceKey> unnamed_sources;
};

// The destination asked about: the regular file it reaches, and the name
// it was reached by (empty for standard output).
struct Destination {
  FileFacts file;
  std::string_view name;
};

// Remembers that the run opened the regular file to read it. Running out
// of memory for it is fatal.
void remember_read(WriteGuard& guard, const FileIdentity& file);

// True when the run has opened the regular file to read it.
bool was_read(const WriteGuard& guard, const FileIdentity& file);

// Which source the opened stream is, from what it is.
SourceKey key_of_source(std::FILE* source, const FileFacts& facts);

// True when the translation of source may go into the regular file, by
// the route.
bool may_write(const WriteGuard& guard, const Destination& destination,
               const SourceKey& source, Route route);

// Remembers that the translation of source goes into the regular file.
// Running out of memory for it is fatal.
void remember_written(WriteGuard& guard, const FileIdentity& file,
                      const SourceKey& source, Route route);

}  // namespace tagwrt

#endif  // TAGWRT_DRIVER_WRITE_GUARD_H_
