// The counter is 16 bits wide and a slot word of 0 means "empty", so the
// number 0 is never handed out: once the counter has wrapped, a request for
// a fresh number is an error of the line ("Too many labels") that writes
// nothing and leaves the slot alone, until the s= option sets the counter
// again. Without that, a long run would write the same label name twice.
#include "translate/labels.h"

#include <optional>

#include "translate/messages.h"
#include "translate/output.h"

namespace tagwrt {
namespace {

// An error about the marker at column.
DiagnosticPlace at_marker(std::uint32_t column, LineNumber scope_closed = 0) {
  return {
      .column = column, .length = MARKER_LENGTH, .scope_closed = scope_closed};
}

std::optional<std::uint16_t> take_fresh_number(TranslationContext& context,
                                               std::uint32_t column) {
  if (context.label_counter == 0) {
    report_line_error(context, TOO_MANY_LABELS, context.line_number,
                      at_marker(column));
    return std::nullopt;
  }
  return context.label_counter++;
}

}  // namespace

std::uint16_t define_label(TranslationContext& context, int digit,
                           std::uint32_t column) {
  LabelSlot& slot = context.slots[digit];
  std::uint16_t value = slot.forward_value;
  if (value == 0) {
    std::optional<std::uint16_t> fresh = take_fresh_number(context, column);
    if (!fresh) return 0;
    value = *fresh;
  }
  slot = LabelSlot{.back_value = value};
  emit_label(context, value);
  return value;
}

std::uint16_t refer_back(TranslationContext& context, int digit,
                         std::uint32_t column) {
  const LabelSlot& slot = context.slots[digit];
  if (slot.back_value == 0) {
    report_line_error(context, UNDEFINED_LABEL, context.line_number,
                      at_marker(column, context.scope_line));
    return 0;
  }
  emit_label(context, slot.back_value);
  return slot.back_value;
}

std::uint16_t refer_forward(TranslationContext& context, int digit,
                            std::uint32_t column) {
  LabelSlot& slot = context.slots[digit];
  if (slot.forward_value == 0) {
    std::optional<std::uint16_t> fresh = take_fresh_number(context, column);
    if (!fresh) return 0;
    slot.forward_value = *fresh;
    slot.forward_line = context.line_number;
    slot.forward_column = column;
  }
  emit_label(context, slot.forward_value);
  return slot.forward_value;
}

std::uint16_t apply_marker(TranslationContext& context, char marker, int digit,
                           std::uint32_t column) {
  switch (marker) {
  case '^':
    return define_label(context, digit, column);
  case '<':
    return refer_back(context, digit, column);
  default:
    return refer_forward(context, digit, column);
  }
}

void close_label_scope(TranslationContext& context, LineNumber closing) {
  for (const LabelSlot& slot : context.slots) {
    if (slot.forward_line != 0) {
      report_line_error(context, UNDEFINED_LABEL, slot.forward_line,
                        at_marker(slot.forward_column, closing));
    }
  }
  context.slots = {};
  if (closing != END_OF_SOURCE) context.scope_line = closing;
}

}  // namespace tagwrt
