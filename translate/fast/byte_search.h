// Finding the bytes the scanner stops at, eight bytes at a time.
//
// Each search loads eight bytes into a 64-bit word and computes a mask
// with the high bit set in every byte that matches. The classic zero-byte
// test, (x - 0x01..) & ~x & 0x80.., can also mark a byte above a real zero
// (a borrow runs upward), never one below it, so the lowest marked byte is
// always a true match. Words are read in little-endian order so that the
// lowest byte is the first; other machines take the byte loop. The
// functions are inline: they run once or twice for every line.
#ifndef TAGWRT_TRANSLATE_FAST_BYTE_SEARCH_H_
#define TAGWRT_TRANSLATE_FAST_BYTE_SEARCH_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tagwrt {
namespace byte_search {

inline constexpr std::uint64_t ONES = 0x0101010101010101;
inline constexpr std::uint64_t HIGHS = 0x8080808080808080;
inline constexpr bool WORDS_WORK = std::endian::native == std::endian::little;

constexpr std::uint64_t every_byte(unsigned char ch) { return ONES * ch; }

inline std::uint64_t zero_bytes(std::uint64_t x) {
  return (x - ONES) & ~x & HIGHS;
}

// The same without false marks: no carry crosses a byte.
inline std::uint64_t exact_zero_bytes(std::uint64_t x) {
  constexpr std::uint64_t LOWS = ~HIGHS;
  return ~(((x & LOWS) + LOWS) | x | LOWS);
}

inline std::uint64_t load(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

inline std::uint64_t newlines(std::uint64_t x) {
  return zero_bytes(x ^ every_byte('\n'));
}

inline std::uint64_t line_stops(std::uint64_t x) {
  return newlines(x) | zero_bytes(x ^ every_byte(';')) | (x & HIGHS);
}

// "<" (0x3C) and ">" (0x3E) are the only bytes that become 0x3E with bit 1
// set.
inline std::uint64_t marker_chars(std::uint64_t x) {
  return zero_bytes(x ^ every_byte('^')) |
         zero_bytes((x | every_byte(0x02)) ^ every_byte('>'));
}

inline bool is_line_stop(char ch) {
  return ch == '\n' || ch == ';' || static_cast<unsigned char>(ch) >= 0x80;
}
inline bool is_marker_char(char ch) {
  return ch == '^' || ch == '<' || ch == '>';
}

template <typename WordMatch, typename ByteMatch>
std::size_t find_first(std::string_view text, WordMatch word_match,
                       ByteMatch byte_match) {
  std::size_t i = 0;
  if constexpr (WORDS_WORK) {
    for (; i + 8 <= text.size(); i += 8) {
      const std::uint64_t mask = word_match(load(text.data() + i));
      if (mask != 0) return i + std::countr_zero(mask) / 8;
    }
  }
  while (i < text.size() && !byte_match(text[i])) ++i;
  return i;
}

}  // namespace byte_search

// Index of the first newline, ";" or byte of 0x80 or above in text, or
// text.size().
inline std::size_t find_line_stop(std::string_view text) {
  return byte_search::find_first(text, byte_search::line_stops,
                                 byte_search::is_line_stop);
}

// Index of the first newline in text, or text.size().
inline std::size_t find_newline(std::string_view text) {
  return byte_search::find_first(text, byte_search::newlines,
                                 [](char ch) { return ch == '\n'; });
}

// Index of the first "^", "<" or ">" in text, or text.size().
inline std::size_t find_marker_char(std::string_view text) {
  return byte_search::find_first(text, byte_search::marker_chars,
                                 byte_search::is_marker_char);
}

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_FAST_BYTE_SEARCH_H_
