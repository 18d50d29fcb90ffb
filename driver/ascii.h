// Character tests that ignore the locale: file names and options are bytes.
#ifndef TAGWRT_DRIVER_ASCII_H_
#define TAGWRT_DRIVER_ASCII_H_

namespace tagwrt {

// Lower case for A to Z; every other byte as it is.
inline char fold_case(char ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

}  // namespace tagwrt

#endif  // TAGWRT_DRIVER_ASCII_H_
