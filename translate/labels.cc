/*
 * Reports the errors of label markers, both a marker refused on the current line and, when a scope
 * closes, each promise no definition kept.
 */
#include "translate/labels.h"

namespace tagwrt {
namespace {

// An error about the marker at column.
DiagnosticPlace at_marker(std::uint32_t column, LineNumber scope_closed) {
  return {
      .column = column, .length = MARKER_LENGTH, .scope_closed = scope_closed};
}

}  // namespace

std::uint16_t refuse_marker(TranslationContext& context,
                            std::string_view message, std::uint32_t column,
                            LineNumber scope_closed) {
  report_line_error(context, message, context.line_number,
                    at_marker(column, scope_closed));
  return 0;
}

void close_label_scope(TranslationContext& context, LineNumber closing) {
  for (const LabelSlot& slot : context.slots) {
    // define_label replaces the whole slot, so a kept promise reads 0 here.
    if (slot.forward_line != 0) {
      report_line_error(context, UNDEFINED_LABEL, slot.forward_line,
                        at_marker(slot.forward_column, closing));
    }
  }
  // This drops back_value too, so "<1" cannot reach across scopes; label_counter runs on.
  context.slots = {};
  if (closing != END_OF_SOURCE) context.scope_line = closing;
}

}  // namespace tagwrt
