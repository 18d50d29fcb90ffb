// The three marker actions and the close of a label scope. Each action
// returns the number it wrote, 0 where its line got an error instead;
// column is where the marker stands in its line, for the notes (any
// value where no notes are kept).
//
// The counter is 16 bits wide and a slot word of 0 means "empty", so the
// number 0 is never handed out: once the counter has wrapped, a request for
// a fresh number is an error of the line ("Too many labels") that writes
// nothing and leaves the slot alone, until the s= option sets the counter
// again. Without that, a long run would write the same label name twice.
//
// The actions are inline: the scanner runs one for every marker, and where
// it keeps no notes their number is not needed. Their errors are out of
// line.
#ifndef TAGWRT_TRANSLATE_LABELS_H_
#define TAGWRT_TRANSLATE_LABELS_H_

#include <cstdint>
#include <string_view>

#include "translate/context.h"
#include "translate/messages.h"
#include "translate/output.h"

namespace tagwrt {

// Reports message as an error of the current line at the marker at column;
// returns 0, the number of no label.
[[gnu::cold]] std::uint16_t refuse_marker(TranslationContext& context,
                                          std::string_view message,
                                          std::uint32_t column,
                                          LineNumber scope_closed = 0);

// "^d": takes the number promised to digit d, or a fresh one, and writes it.
inline std::uint16_t define_label(TranslationContext& context, int digit,
                                  std::uint32_t column = 0) {
  LabelSlot& slot = context.slots[digit];
  std::uint16_t value = slot.forward_value;
  if (value == 0) {
    if (context.label_counter == 0) {
      return refuse_marker(context, TOO_MANY_LABELS, column);
    }
    value = context.label_counter++;
  }
  slot = LabelSlot{.back_value = value};
  emit_label(context, value);
  return value;
}

// "<d": writes the number of the nearest definition of d in scope, or
// reports "Reference to undefined label".
inline std::uint16_t refer_back(TranslationContext& context, int digit,
                                std::uint32_t column = 0) {
  const std::uint16_t value = context.slots[digit].back_value;
  if (value == 0) {
    return refuse_marker(context, UNDEFINED_LABEL, column, context.scope_line);
  }
  emit_label(context, value);
  return value;
}

// ">d": writes the number promised to the next definition of d, promising a
// fresh one if none is yet.
inline std::uint16_t refer_forward(TranslationContext& context, int digit,
                                   std::uint32_t column = 0) {
  LabelSlot& slot = context.slots[digit];
  if (slot.forward_value == 0) {
    if (context.label_counter == 0) {
      return refuse_marker(context, TOO_MANY_LABELS, column);
    }
    slot.forward_value = context.label_counter++;
    slot.forward_line = context.line_number;
    slot.forward_column = column;
  }
  const std::uint16_t value = slot.forward_value;
  emit_label(context, value);
  return value;
}

// The action of a marker ("^", "<" or ">") on the slot of digit.
inline std::uint16_t apply_marker(TranslationContext& context, char marker,
                                  int digit, std::uint32_t column = 0) {
  switch (marker) {
  case '^':
    return define_label(context, digit, column);
  case '<':
    return refer_back(context, digit, column);
  default:
    return refer_forward(context, digit, column);
  }
}

// Reports every promise still open, in digit order, each at the reference
// that made it, then empties all slots. closing is the line of the "^!"
// that closes the scope, or END_OF_SOURCE.
void close_label_scope(TranslationContext& context, LineNumber closing);

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_LABELS_H_
