// The three marker actions and the close of a label scope. Each action
// returns the number it wrote, 0 where its line got an error instead;
// column is where the marker stands in its line, for the notes (any
// value where no notes are kept).
#ifndef TAGWRT_TRANSLATE_LABELS_H_
#define TAGWRT_TRANSLATE_LABELS_H_

#include <cstdint>

#include "translate/context.h"

namespace tagwrt {

// "^d": takes the number promised to digit d, or a fresh one, and writes it.
std::uint16_t define_label(TranslationContext& context, int digit,
                           std::uint32_t column = 0);

// "<d": writes the number of the nearest definition of d in scope, or
// reports "Reference to undefined label".
std::uint16_t refer_back(TranslationContext& context, int digit,
                         std::uint32_t column = 0);

// ">d": writes the number promised to the next definition of d, promising a
// fresh one if none is yet.
std::uint16_t refer_forward(TranslationContext& context, int digit,
                            std::uint32_t column = 0);

// The action of a marker ("^", "<" or ">") on the slot of digit.
std::uint16_t apply_marker(TranslationContext& context, char marker, int digit,
                           std::uint32_t column = 0);

// Reports every promise still open, in digit order, each at the reference
// that made it, then empties all slots. closing is the line of the "^!"
// that closes the scope, or END_OF_SOURCE.
void close_label_scope(TranslationContext& context, LineNumber closing);

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_LABELS_H_
