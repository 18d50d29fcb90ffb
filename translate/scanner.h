// Translation of one whole source into its destination.
#ifndef TAGWRT_TRANSLATE_SCANNER_H_
#define TAGWRT_TRANSLATE_SCANNER_H_

#include <cstdint>

#include "translate/context.h"

namespace tagwrt {

// Reads context.source to its end, writes the translation to
// context.destination, closes both (standard input and output excepted:
// standard output is flushed instead) and returns the file's error count.
// The per-file state is reset first; the counter carries on. A failed write,
// close or flush of the destination is fatal.
std::uint32_t translate_file(TranslationContext& context);

// The start of a file: empty slots, line number and error count 0, the
// per-file flags cleared; counter, prefix and HEX_LABELS stay.
void start_file(TranslationContext& context);

// The end of a file: hands on the gathered output, closes the source and
// the destination (standard input and output excepted, standard output is
// flushed); a failed close or flush of the destination is fatal.
void close_streams(TranslationContext& context);

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_SCANNER_H_
