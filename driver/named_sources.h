// The look-ahead over the command line, before its first argument is acted
// on: which existing files it names as sources, in its own words and in
// those of its jobfiles.
#ifndef TAGWRT_DRIVER_NAMED_SOURCES_H_
#define TAGWRT_DRIVER_NAMED_SOURCES_H_

#include <string>

#include "driver/file_set.h"

namespace tagwrt {

// Adds to named every existing regular file that the arguments after the
// program name (count and list as main got them) name as a source: the
// part before the first comma of each word that is no option, no "." and
// no jobfile. The words of each jobfile named that is a regular file count
// too, up to a nested "@" word. Nothing is reported: a jobfile that cannot
// be read is simply not looked into, and fails in its turn. Jobfile words
// are read into word, the argument stream's buffer: the memory that the
// longest word takes is taken once.
void collect_named_sources(int count, char** list, std::string& word,
                           FileSet& named);

}  // namespace tagwrt

#endif  // TAGWRT_DRIVER_NAMED_SOURCES_H_
