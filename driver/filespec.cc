/*
 * Splits a file specification inside the caller's own argument and picks its destination. The
 * results point into that argument or into the buffer, so both must outlive the FileSpec.
 */
#include "driver/filespec.h"

#include <algorithm>

#include "driver/ascii.h"

namespace tagwrt {
namespace {

bool equals_folded(std::string_view text, std::string_view lower) {
  // With both ends given, texts of different length are unequal: ".asmx" does not pass for ".asm".
  return std::equal(text.begin(), text.end(), lower.begin(), lower.end(),
                    [](char a, char b) { return fold_case(a) == b; });
}

}  // namespace

const char* derive_destination_name(std::string_view source,
                                    FileNameBuffer& buffer) {
  std::string_view stem = source.substr(0, DERIVED_NAME_STEM_LIMIT);
  stem = stem.substr(0, std::min(stem.find('.'), stem.size()));
  // The extension is also cut at the limit: after a stem of 92 characters, ".asm" is seen as ".as"
  // and so becomes ".asm", not ".src".
  const std::string_view old_extension =
      source.substr(stem.size(), DERIVED_NAME_STEM_LIMIT - stem.size());
  const std::string_view extension =
      equals_folded(old_extension, ".asm") ? ".src" : ".asm";
  // At most 95 + 4 + 1 characters are written, which just fills the buffer.
  char* end = std::copy(stem.begin(), stem.end(), buffer.data());
  end = std::copy(extension.begin(), extension.end(), end);
  *end = '\0';
  return buffer.data();
}

bool split_file_spec(char* argument, FileNameBuffer& buffer, FileSpec& spec) {
  const CommandWord word = read_file_spec(argument);
  if (ends_in_its_comma(word)) return false;
  spec.source = argument;
  if (word.has_comma) {
    char* comma = argument + word.name.size();
    *comma = '\0';
    spec.destination = comma + 1;
  } else if (is_standard_stream(word.name)) {
    spec.destination = argument;
  } else {
    spec.destination = derive_destination_name(argument, buffer);
    spec.derived = true;
  }
  return true;
}

}  // namespace tagwrt
