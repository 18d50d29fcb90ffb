// File specifications: "srcfile[,destfile]", "." for a standard stream.
#ifndef TAGWRT_DRIVER_FILESPEC_H_
#define TAGWRT_DRIVER_FILESPEC_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "driver/command_word.h"

namespace tagwrt {

// A derived destination name keeps at most this much of the source name.
inline constexpr std::size_t DERIVED_NAME_STEM_LIMIT = 95;
// The stem, a four-character extension and the terminator.
inline constexpr std::size_t FILE_NAME_BUFFER_SIZE = 100;
using FileNameBuffer = std::array<char, FILE_NAME_BUFFER_SIZE>;

struct FileSpec {
  const char* source = nullptr;       // "." for standard input
  const char* destination = nullptr;  // "." for standard output
  bool derived = false;  // the destination name comes from the source's
};

// Splits the argument at its first comma, cutting the comma out in place,
// and chooses the destination: the text after the comma, "." for a source of
// ".", or a name derived into buffer. False, with the argument untouched,
// when a comma ends it.
bool split_file_spec(char* argument, FileNameBuffer& buffer, FileSpec& spec);

// Writes into buffer the source name, cut to DERIVED_NAME_STEM_LIMIT
// characters, with everything from its first "." replaced by ".src" if that
// was ".asm" in any case, else by ".asm".
const char* derive_destination_name(std::string_view source,
                                    FileNameBuffer& buffer);

}  // namespace tagwrt

#endif  // TAGWRT_DRIVER_FILESPEC_H_
