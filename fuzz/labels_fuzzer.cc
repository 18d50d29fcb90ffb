// Drives the marker actions directly, one per input byte (define, refer
// back, refer forward, close the scope, next line; the digit from the same
// byte), and checks the promises the numbering makes:
//  - no number is defined twice, and none is 0;
//  - a backward reference gets the nearest definition of its digit in the
//    scope, or an error when there is none;
//  - a forward reference gets the number that the next definition of its
//    digit in the scope then takes;
//  - the counter only grows, and once at 0 refuses fresh numbers;
//  - a scope close reports every promise still open, and only those.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/invariant.h"
#include "io/sink.h"
#include "translate/context.h"
#include "translate/labels.h"

namespace {

using tagwrt::TranslationContext;

struct Expectation {
  std::array<std::uint16_t, 10> nearest{};   // last definition in scope
  std::array<std::uint16_t, 10> promised{};  // promise open in scope
  std::set<std::uint16_t> defined;
};

// The label written since `from`, as a number; the prefix is "L".
std::uint16_t written_label(const TranslationContext& context,
                            std::size_t from) {
  const tagwrt::Sink& sink = *context.destination;
  const std::string_view text(sink.buffer.data() + from, sink.used - from);
  if (text.size() < 3 || text[0] != 'L') fail("no label written");
  return static_cast<std::uint16_t>(std::stoul(std::string(text.substr(1))));
}

void define(TranslationContext& context, Expectation& expect, int d) {
  const std::size_t from = context.destination->used;
  const tagwrt::ErrorCount errors = context.error_count;
  const std::uint16_t counter = context.label_counter;
  tagwrt::define_label(context, d);
  if (expect.promised[d] == 0 && counter == 0) {
    if (context.error_count != errors + 1)
      fail("no error for a refused number");
    return;
  }
  const std::uint16_t value = written_label(context, from);
  if (expect.promised[d] != 0 && value != expect.promised[d])
    fail("promise broken");
  if (expect.promised[d] == 0 && value != counter)
    fail("fresh number not the counter");
  if (value == 0 || !expect.defined.insert(value).second) fail("defined twice");
  expect.nearest[d] = value;
  expect.promised[d] = 0;
}

void refer_back(TranslationContext& context, Expectation& expect, int d) {
  const std::size_t from = context.destination->used;
  const tagwrt::ErrorCount errors = context.error_count;
  tagwrt::refer_back(context, d);
  if (expect.nearest[d] == 0) {
    if (context.error_count != errors + 1)
      fail("undefined reference not reported");
  } else if (written_label(context, from) != expect.nearest[d]) {
    fail("backward reference to the wrong label");
  }
}

void refer_forward(TranslationContext& context, Expectation& expect, int d) {
  const std::size_t from = context.destination->used;
  const tagwrt::ErrorCount errors = context.error_count;
  const std::uint16_t counter = context.label_counter;
  tagwrt::refer_forward(context, d);
  if (expect.promised[d] == 0 && counter == 0) {
    if (context.error_count != errors + 1)
      fail("no error for a refused promise");
    return;
  }
  const std::uint16_t value = written_label(context, from);
  if (expect.promised[d] != 0 && value != expect.promised[d])
    fail("second promise");
  if (expect.promised[d] == 0) {
    if (value != counter || expect.defined.count(value))
      fail("promise not fresh");
    expect.promised[d] = value;
  }
}

void close_scope(TranslationContext& context, Expectation& expect) {
  const tagwrt::ErrorCount errors = context.error_count;
  int open = 0;
  for (std::uint16_t promise : expect.promised) open += promise != 0;
  tagwrt::close_label_scope(context, context.line_number);
  if (context.error_count != errors + open) fail("open promises miscounted");
  expect.nearest = {};
  expect.promised = {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 2 || size > 2000) return 0;
  TranslationContext context;
  context.prefix = "L";
  context.label_counter = static_cast<std::uint16_t>(data[0] | data[1] << 8);
  // An error hands the gathered output on; labels are read from it before.
  static tagwrt::Sink sink;
  std::FILE* null = std::fopen("/dev/null", "w");
  tagwrt::open_sink(sink, null);
  context.destination = &sink;
  context.diagnostics = null;
  context.line_number = 1;
  Expectation expect;
  for (std::size_t i = 2; i < size; ++i) {
    const int d = data[i] / 5 % 10;
    const std::uint16_t counter = context.label_counter;
    context.flags &= ~tagwrt::ERROR_SEEN;  // keep every label in sight
    // Each label is read where it was gathered: room is kept for the next
    // one (the fuzz build's buffer is small).
    if (sink.used > tagwrt::SINK_BUFFER_SIZE / 2 && !tagwrt::sink_flush(sink)) {
      fail("writing to /dev/null failed");
    }
    switch (data[i] % 5) {
    case 0:
      define(context, expect, d);
      break;
    case 1:
      refer_back(context, expect, d);
      break;
    case 2:
      refer_forward(context, expect, d);
      break;
    case 3:
      close_scope(context, expect);
      break;
    default:
      ++context.line_number;
      break;
    }
    if (counter == 0 && context.label_counter != 0) fail("counter left 0");
    if (context.label_counter != 0 && context.label_counter < counter) {
      fail("counter went back");
    }
  }
  if (!tagwrt::close_sink(sink)) fail("writing to /dev/null failed");
  return 0;
}
