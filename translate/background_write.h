// Writing the gathered output on a second thread, so that copying it into
// the destination file runs beside the translation of what follows.
//
// Only a named destination that is a regular file is written this way, and
// only with the GNU C library (elsewhere the C++ library may have no
// threads); everything else is written at once. Each hand-on waits for the
// one before, so the writer is at most one buffer behind, and a failed
// write shows at the next hand-on or at the end of the file, with the same
// message and status as a failed write at once.
#ifndef TAGWRT_TRANSLATE_BACKGROUND_WRITE_H_
#define TAGWRT_TRANSLATE_BACKGROUND_WRITE_H_

#include "translate/context.h"

namespace tagwrt {

// Hands context.output[0, output_used) on to the destination and empties
// the buffer; a failed write is fatal.
void hand_on_output(TranslationContext& context);

// Waits until all that was handed on is written; a failed write is fatal.
// Afterwards the destination stream may be used again, until the next
// hand-on.
void finish_background_write(TranslationContext& context);

// The same, and ends the writer thread of the file.
void end_background_write(TranslationContext& context);

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_BACKGROUND_WRITE_H_
