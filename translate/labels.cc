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

std::optional<std::uint16_t> take_fresh_number(TranslationContext& context) {
  if (context.label_counter == 0) {
    report_line_error(context, TOO_MANY_LABELS, context.line_number);
    return std::nullopt;
  }
  return context.label_counter++;
}

}  // namespace

void define_label(TranslationContext& context, int digit) {
  LabelSlot& slot = context.slots[digit];
  std::uint16_t value = slot.forward_value;
  if (value == 0) {
    std::optional<std::uint16_t> fresh = take_fresh_number(context);
    if (!fresh) return;
    value = *fresh;
  }
  slot = LabelSlot{.back_value = value};
  emit_label(context, value);
}

void refer_back(TranslationContext& context, int digit) {
  const LabelSlot& slot = context.slots[digit];
  if (slot.back_value == 0) {
    report_line_error(context, UNDEFINED_LABEL, context.line_number);
    return;
  }
  emit_label(context, slot.back_value);
}

void refer_forward(TranslationContext& context, int digit) {
  LabelSlot& slot = context.slots[digit];
  if (slot.forward_value == 0) {
    std::optional<std::uint16_t> fresh = take_fresh_number(context);
    if (!fresh) return;
    slot.forward_value = *fresh;
    slot.forward_line = context.line_number;
  }
  emit_label(context, slot.forward_value);
}

void apply_marker(TranslationContext& context, char marker, int digit) {
  switch (marker) {
  case '^':
    define_label(context, digit);
    break;
  case '<':
    refer_back(context, digit);
    break;
  default:
    refer_forward(context, digit);
    break;
  }
}

void close_label_scope(TranslationContext& context) {
  for (const LabelSlot& slot : context.slots) {
    if (slot.forward_line != 0) {
      report_line_error(context, UNDEFINED_LABEL, slot.forward_line);
    }
  }
  context.slots = {};
}

}  // namespace tagwrt
