#include "lsp/document.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "io/sink.h"
#include "io/source_window.h"
#include "translate/context.h"
#include "translate/line_starts.h"
#include "translate/scanner.h"

namespace tagwrt {
namespace {

// The starts of the lines that begin in text(from, to], as the client
// counts lines, added to starts: after each LF, and after each CR that no
// LF follows. Text without a CR, the most, is looked at a block at a time;
// with one, each line end is found by memchr. False where there was no
// CR.
bool find_line_starts(std::string_view text, std::size_t from, std::size_t to,
                      std::vector<std::uint32_t>& starts) {
  if (std::memchr(text.data() + from, '\r', to - from) == nullptr) {
    find_lf_line_starts(text, from, to, starts);
    return false;
  }
  const char* const base = text.data();
  const auto next = [&](const char* at, char ch) {
    const void* found =
        std::memchr(at, ch, static_cast<std::size_t>(base + to - at));
    return found == nullptr ? base + to : static_cast<const char*>(found);
  };
  const char* lf = next(base + from, '\n');
  const char* cr = next(base + from, '\r');
  while (lf != base + to || cr != base + to) {
    if (cr < lf) {
      // A CR right before an LF ends no line of its own.
      if (cr + 1 != base + text.size() && cr[1] != '\n') {
        starts.push_back(static_cast<std::uint32_t>(cr + 1 - base));
      }
      cr = next(cr + 1, '\r');
    } else {
      starts.push_back(static_cast<std::uint32_t>(lf + 1 - base));
      lf = next(lf + 1, '\n');
    }
  }
  return true;
}

// The translation's lines where some line of the client's ends in a CR
// alone, else none.
void find_translation_lines(Document& document) {
  document.translation_starts.clear();
  const std::string& text = document.text;
  bool lone_cr = false;
  for (const std::uint32_t start : document.line_starts) {
    if (start > 0 && text[start - 1] == '\r') lone_cr = true;
  }
  if (!lone_cr) return;
  document.translation_starts.push_back(0);
  find_lf_line_starts(text, 0, text.size(), document.translation_starts);
}

}  // namespace

void translate_document(Document& document) {
  // Large records, made once, as the tool's driver makes them.
  static auto window = std::make_unique<SourceWindow>();
  static auto sink = std::make_unique<Sink>();
  TranslationContext context;
  open_window_on_text(*window, document.text);
  open_sink(*sink, nullptr, false);
  context.source = window.get();
  context.destination = sink.get();
  context.diagnostics = nullptr;
  context.flags |= NOTES_ONLY;
  // Cleared, not freed: the next translation of the document finds its
  // room there, already in memory.
  document.notes.sites.clear();
  document.notes.diagnostics.clear();
  document.notes.scope_closes.clear();
  document.notes.diagnostics_left_out = 0;
  document.notes.diagnostic_limit = DIAGNOSTIC_LIMIT;
  context.notes = &document.notes;
  translate_file(context);
}

std::string replace_all(Document& document, std::string text) {
  std::string replaced = std::exchange(document.text, std::move(text));
  document.line_starts.assign(1, 0);
  if (find_line_starts(document.text, 0, document.text.size(),
                       document.line_starts)) {
    find_translation_lines(document);
  } else {
    document.translation_starts.clear();  // no CR, so no lone one
  }
  return replaced;
}

void set_text(Document& document, std::string text) {
  replace_all(document, std::move(text));
  translate_document(document);
}

void replace_bytes(Document& document, std::size_t first, std::size_t last,
                   std::string_view text) {
  std::vector<std::uint32_t>& starts = document.line_starts;
  last = std::min(last, document.text.size());
  first = std::min(first, last);
  // The lines are found again from the start of the line before the edit
  // (a CR there may meet an LF of the new text) up to the start of the
  // line after its end, which a line end before it keeps a start, moved
  // by the change of length.
  const auto line_of = [&](std::size_t offset) {
    return static_cast<std::size_t>(
        std::upper_bound(starts.begin(), starts.end(), offset) -
        starts.begin() - 1);
  };
  const std::size_t before = line_of(first) > 0 ? line_of(first) - 1 : 0;
  const std::size_t after = line_of(last) + 1;
  const std::size_t from = starts[before];
  const bool to_the_end = after >= starts.size();
  document.text.replace(first, last - first, text);
  const std::ptrdiff_t moved = static_cast<std::ptrdiff_t>(text.size()) -
                               static_cast<std::ptrdiff_t>(last - first);
  const std::size_t to =
      to_the_end ? document.text.size()
                 : static_cast<std::size_t>(
                       static_cast<std::ptrdiff_t>(starts[after]) + moved - 1);
  std::vector<std::uint32_t> found;
  find_line_starts(document.text, from, to, found);
  for (std::size_t i = after; i < starts.size(); ++i) {
    starts[i] = static_cast<std::uint32_t>(
        static_cast<std::ptrdiff_t>(starts[i]) + moved);
  }
  const auto kept = starts.begin() + static_cast<std::ptrdiff_t>(before) + 1;
  const auto gone = to_the_end
                        ? starts.end()
                        : starts.begin() + static_cast<std::ptrdiff_t>(after);
  starts.insert(starts.erase(kept, gone), found.begin(), found.end());
  find_translation_lines(document);
}

std::string_view line_text(const Document& document, std::uint32_t line) {
  const std::vector<std::uint32_t>& starts = document.line_starts;
  if (line >= starts.size()) return {};
  const std::size_t start = starts[line];
  std::size_t end =
      line + 1 < starts.size() ? starts[line + 1] : document.text.size();
  const std::string_view text = document.text;
  if (end > start && text[end - 1] == '\n') --end;
  if (end > start && text[end - 1] == '\r') --end;
  return text.substr(start, end - start);
}

TextPlace place_of(const Document& document, std::size_t offset) {
  const std::vector<std::uint32_t>& starts = document.line_starts;
  const auto line = static_cast<std::uint32_t>(
      std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin() -
      1);
  return {line, offset - starts[line]};
}

std::size_t translation_line_start(const Document& document,
                                   std::uint64_t line) {
  const std::vector<std::uint32_t>& starts = document.translation_starts.empty()
                                                 ? document.line_starts
                                                 : document.translation_starts;
  if (line == 0 || line > starts.size()) return document.text.size();
  return starts[line - 1];
}

}  // namespace tagwrt
