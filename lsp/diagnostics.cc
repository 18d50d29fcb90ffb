/*
 * Turns the notes that a translation left in a document into the JSON list of diagnostics a client
 * shows. Each noted error goes through span_of to a byte span, then through range_of to a client
 * range; an undefined label may also gain a pointer to where its scope closed. Hints for unused
 * labels follow, then one closing entry if anything was left out. Notes hold line numbers and
 * spans hold byte offsets, so the notes must come from a translation of the text as it now stands.
 */
#include "lsp/diagnostics.h"

#include <string>
#include <vector>

#include "lsp/label_index.h"
#include "lsp/queries.h"
#include "lsp/ranges.h"
#include "translate/messages.h"

namespace tagwrt {
namespace {

constexpr int SEVERITY_ERROR = 1;
constexpr int SEVERITY_INFORMATION = 3;
constexpr int SEVERITY_HINT = 4;
constexpr int TAG_UNNECESSARY = 1;

// The bytes of the text that a noted diagnostic is about.
struct Span {
  std::size_t first, last;
};

// Noted lines count from 1 and end at LF alone, hence translation_line_start and not the client's
// line starts. Column and length are clamped to the line without its line end: for "ab\r\n" at
// offset 0, end goes from 4 to 3 to 2, and column 5 gives the empty span 2 to 2.
Span span_of(const Document& document, const NotedDiagnostic& noted) {
  const std::string_view text = document.text;
  const std::size_t start = translation_line_start(document, noted.line);
  std::size_t end = translation_line_start(document, noted.line + 1);
  if (end > start && end <= text.size() && text[end - 1] == '\n') --end;
  if (end > start && text[end - 1] == '\r') --end;
  if (noted.column == WHOLE_LINE) return {start, end};
  std::size_t first = std::min(start + noted.column, end);
  std::size_t last = std::min(first + noted.length, end);
  if (noted.message == INVALID_CHARACTER && first < end) {
    last = first + character_bytes(text.substr(first, end - first), 0);
  }
  return {first, last};
}

// Where a label not found was looked for in vain: the "^!" that closed
// its scope, or the end of the file.
Json scope_information(const Document& document, std::string_view uri,
                       const NotedDiagnostic& noted, const Span& span,
                       Encoding encoding) {
  const std::string_view text = document.text;
  // The label is read from the byte after the marker, so a shorter span names none; the null
  // result makes the caller add nothing.
  if (span.last - span.first < 2) return Json();
  const char marker = text[span.first];
  const std::string definition = std::string("^") + text[span.first + 1];
  // Both stay at the end of the text, an empty range, unless a closing line is known.
  std::size_t first = text.size();
  std::size_t last = text.size();
  std::string message;
  if (noted.scope_closed == END_OF_SOURCE) {
    message = "the file ends here, and no " + definition + " came";
  } else {
    first = translation_line_start(document, noted.scope_closed);
    last = std::min(first + 2, text.size());
    message = marker == '>' ? "the scope closes here, before any " + definition
                            : "the scope closed here: no " + definition +
                                  " above it is seen";
  }
  return Json::array(
      {{{"location",
         {{"uri", uri}, {"range", range_of(document, first, last, encoding)}}},
        {"message", message}}});
}

Json diagnostic(Json range, int severity, std::string_view message) {
  return {{"range", std::move(range)},
          {"severity", severity},
          {"source", "tagwrt"},
          {"message", message}};
}

}  // namespace

Json diagnostics_of(const Document& document, std::string_view uri,
                    Encoding encoding) {
  Json all = Json::array();
  std::uint64_t left_out = document.notes.diagnostics_left_out;
  Json last_range;
  for (const NotedDiagnostic& noted : document.notes.diagnostics) {
    const Span span = span_of(document, noted);
    Json one = diagnostic(range_of(document, span.first, span.last, encoding),
                          SEVERITY_ERROR, noted.message);
    if (noted.message == UNDEFINED_LABEL && noted.scope_closed != 0) {
      Json related = scope_information(document, uri, noted, span, encoding);
      if (!related.is_null()) one["relatedInformation"] = std::move(related);
    }
    last_range = one["range"];
    all.push_back(std::move(one));
  }
  // A label defined that no marker comes to: a hint, shown faded.
  const LabelIndex index = index_labels(document);
  for (const MarkerSite& site : document.notes.sites) {
    if (site.marker != '^' || site.label == 0 ||
        !references_to(index, site.label).empty()) {
      continue;
    }
    // The loop goes on past the limit in order to count: were the limit 100, with 98 errors, five
    // unused labels would give two hints and add 3 to left_out.
    if (all.size() >= DIAGNOSTIC_LIMIT) {
      ++left_out;
      continue;
    }
    Json one = diagnostic(site_range(document, site, encoding), SEVERITY_HINT,
                          label_text(site.label) + " is never used");
    one["tags"] = Json::array({TAG_UNNECESSARY});
    last_range = one["range"];
    all.push_back(std::move(one));
  }
  if (left_out != 0) {
    all.push_back(diagnostic(
        std::move(last_range), SEVERITY_INFORMATION,
        std::to_string(left_out) + " more diagnostics are not shown"));
  }
  return all;
}

}  // namespace tagwrt
