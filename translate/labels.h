// The three marker actions and the close of a label scope.
#ifndef TAGWRT_TRANSLATE_LABELS_H_
#define TAGWRT_TRANSLATE_LABELS_H_

#include "translate/context.h"

namespace tagwrt {

// "^d": takes the number promised to digit d, or a fresh one, and writes it.
void define_label(TranslationContext& context, int digit);

// "<d": writes the number of the nearest definition of d in scope, or
// reports "Reference to undefined label".
void refer_back(TranslationContext& context, int digit);

// ">d": writes the number promised to the next definition of d, promising a
// fresh one if none is yet.
void refer_forward(TranslationContext& context, int digit);

// The action of a marker ("^", "<" or ">") on the slot of digit.
void apply_marker(TranslationContext& context, char marker, int digit);

// Reports every promise still open, in digit order, then empties all slots.
void close_label_scope(TranslationContext& context);

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_LABELS_H_
