// Translation of one whole source into its destination.
#ifndef TAGWRT_TRANSLATE_SCANNER_H_
#define TAGWRT_TRANSLATE_SCANNER_H_

#include <cstdint>

#include "translate/context.h"

namespace tagwrt {

// The plain way takes every line one character at a time; the fast way
// takes runs of plain lines a block at a time and leaves the rest to the
// plain way. Both give the same bytes: the tests hold the fast way against
// the plain one.
enum class ScanWay { FAST, PLAIN };

// Reads context.source to its end, writes the translation to
// context.destination, closes both (standard input and output excepted:
// standard output is flushed instead) and returns the file's error count.
// The per-file state is reset first; the counter carries on. A failed write,
// close or flush of the destination is fatal.
ErrorCount translate_file(TranslationContext& context,
                          ScanWay way = ScanWay::FAST);

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_SCANNER_H_
