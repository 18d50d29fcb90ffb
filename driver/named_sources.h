// The look-ahead over the command line, before its first argument is acted
// on: which existing files it names as sources and as jobfiles, in its own
// words and in those of its jobfiles.
#ifndef TAGWRT_DRIVER_NAMED_SOURCES_H_
#define TAGWRT_DRIVER_NAMED_SOURCES_H_

#include "driver/arguments.h"
#include "driver/write_guard.h"

namespace tagwrt {

// Fills named from the arguments that stream has still to hand out (all
// of them, before the run starts): the part before the first comma of each
// word that is no option, no "." and no jobfile, and each jobfile's name.
// A regular jobfile is read here and again by the run; any other jobfile
// (a pipe, a FIFO, a terminal) is read whole once, here, into the
// stream's copies, which the run then takes its words from. A jobfile's
// words count up to a nested "@" word, whose name counts too. Nothing is
// reported: a jobfile that cannot be read fails in its turn. Jobfile words
// are read into the stream's word buffer: the memory that the longest word
// takes is taken once.
void collect_named_files(ArgumentStream& stream, NamedFiles& named);

}  // namespace tagwrt

#endif  // TAGWRT_DRIVER_NAMED_SOURCES_H_
