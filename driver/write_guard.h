// What a run must never write into, whatever name or stream leads there:
// a file it has read (a source or a jobfile); under a name derived from
// the source's, an existing file that the command line names as a source
// (so "prog.asm" as a stray word cannot replace a hand-written prog.src);
// and a file it has already written the translation of another source
// into. Only regular files are guarded: a terminal, a pipe or /dev/null
// takes any number of translations.
#ifndef TAGWRT_DRIVER_WRITE_GUARD_H_
#define TAGWRT_DRIVER_WRITE_GUARD_H_

#include <cstdio>
#include <map>

#include "driver/file_set.h"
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

// How the destination was chosen.
enum class Route {
  DERIVED_NAME,     // no comma: the name comes from the source's
  GIVEN_NAME,       // after the comma
  STANDARD_OUTPUT,  // "."
};

// What went into one destination file so far.
struct Written {
  SourceKey source;            // the first source translated into it
  bool other_sources = false;  // and another one after it, to standard output
  bool by_name = false;        // a translation reached it by its name
};

struct WriteGuard {
  FileSet read;           // sources and jobfiles opened so far
  FileSet named_sources;  // existing files the command line names as sources
  std::map<FileIdentity, Written> written;  // by the destination file
};

// Which source the opened stream is.
SourceKey key_of_source(std::FILE* source);

// True when the translation of source may go into the regular file, by
// the route.
bool may_write(const WriteGuard& guard, const FileIdentity& file,
               const SourceKey& source, Route route);

// Remembers that the translation of source goes into the regular file.
// Running out of memory for it is fatal.
void remember_written(WriteGuard& guard, const FileIdentity& file,
                      const SourceKey& source, Route route);

}  // namespace tagwrt

#endif  // TAGWRT_DRIVER_WRITE_GUARD_H_
