// The fast way through the source: whole lines where the stream has them
// buffered, looked at 64 bytes at a time.
#ifndef TAGWRT_TRANSLATE_LINE_RUNS_H_
#define TAGWRT_TRANSLATE_LINE_RUNS_H_

#include "translate/context.h"

namespace tagwrt {

// Translates the whole lines at the start of what the source has on hand,
// as far as they are plain: their code part ends in a newline or an
// unescaped ";" within the line limit, holds no invalid byte, and the line
// does not open with "^!". Call it at the start of a line. Returns false
// when the line it stopped at must go the general way, one line at a time;
// true when it took every whole line on hand or found the end of the
// source.
bool take_line_run(TranslationContext& context);

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_LINE_RUNS_H_
