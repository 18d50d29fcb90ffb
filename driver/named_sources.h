// The look-ahead over the command line, before its first argument is acted
// on: which existing files it names as sources and as jobfiles, in its own
// words and in those of its jobfiles, and whether it could see them all.
#ifndef TAGWRT_DRIVER_NAMED_SOURCES_H_
#define TAGWRT_DRIVER_NAMED_SOURCES_H_

#include "driver/arguments.h"
#include "driver/write_guard.h"

namespace tagwrt {

// Tells guard of the arguments that stream has still to hand out (all of
// them, before the run starts): the part before the first comma of each
// word that is no option and no jobfile, standard input where that is
// ".", and each jobfile's name. A regular jobfile is read here and again
// by the run; any other jobfile (a pipe, a FIFO, a terminal) is read whole
// once, here, into the stream's copies, which the run then takes its
// words from. A jobfile's words count up to a nested "@" word, whose name
// counts too. A named file that cannot be told, and a jobfile that cannot
// be opened or read to its end (one that does not exist yet included),
// leave the guard unknown: the run may meet what the look-ahead did not.
// Nothing is reported: a jobfile that cannot be read fails in its turn.
// Jobfile words are read into the stream's word buffer: the memory that
// the longest word takes is taken once.
void collect_named_files(ArgumentStream& stream, WriteGuard& guard);

}  // namespace tagwrt

#endif  // TAGWRT_DRIVER_NAMED_SOURCES_H_
