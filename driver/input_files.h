// The regular files the run has opened to read, sources and jobfiles: it
// never writes into one of them, whatever name or stream leads there.
#ifndef TAGWRT_DRIVER_INPUT_FILES_H_
#define TAGWRT_DRIVER_INPUT_FILES_H_

#include <cstdio>
#include <set>

#include "driver/file_identity.h"

namespace tagwrt {

struct InputFiles {
  std::set<FileIdentity> read;
};

// Remembers the opened stream if it is a regular file. Running out of
// memory for it is fatal.
void remember_input(InputFiles& inputs, std::FILE* stream);

// True when the named file, or the opened stream, is one the run has read.
bool is_input(const InputFiles& inputs, const char* name);
bool is_input(const InputFiles& inputs, std::FILE* stream);

}  // namespace tagwrt

#endif  // TAGWRT_DRIVER_INPUT_FILES_H_
