// A slow, plain scanner that the tool's own is checked against.
#ifndef TAGWRT_TRANSLATE_REFERENCE_SCANNER_H_
#define TAGWRT_TRANSLATE_REFERENCE_SCANNER_H_

#include <cstdint>

#include "translate/context.h"

namespace tagwrt {

// Does what translate_file does, one character at a time.
std::uint32_t translate_file_by_char(TranslationContext& context);

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_REFERENCE_SCANNER_H_
