#include "lsp/message_parse.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "lsp/string_blocks.h"
#include "lsp/text_positions.h"

namespace tagwrt {
namespace {

// What each escape of one letter stands for, 0 for the others.
constexpr auto SHORT_ESCAPES = [] {
  std::array<char, 256> means{};
  means['"'] = '"';
  means['\\'] = '\\';
  means['/'] = '/';
  means['b'] = '\b';
  means['f'] = '\f';
  means['n'] = '\n';
  means['r'] = '\r';
  means['t'] = '\t';
  return means;
}();

int hex_digit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// The code unit of "\uXXXX" at raw[at], or -1.
long unit_at(std::string_view raw, std::size_t at) {
  if (raw.size() - at < 6 || raw[at] != '\\' || raw[at + 1] != 'u') return -1;
  long unit = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    const int digit = hex_digit(raw[i]);
    if (digit < 0) return -1;
    unit = unit << 4 | digit;
  }
  return unit;
}

char* put_utf8(char* out, unsigned long code) {
  if (code < 0x80) {
    *out++ = static_cast<char>(code);
  } else if (code < 0x800) {
    *out++ = static_cast<char>(0xC0 | code >> 6);
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out++ = static_cast<char>(0xE0 | code >> 12);
    *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | code >> 18);
    *out++ = static_cast<char>(0x80 | (code >> 12 & 0x3F));
    *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// "\uXXXX", or a pair of them for a character beyond the first plane, at
// raw[at]: the bytes it took, 0 where it is none.
std::size_t decode_unicode(std::string_view raw, std::size_t at, char*& out) {
  const long unit = unit_at(raw, at);
  if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return 0;
  if (unit < 0xD800 || unit > 0xDBFF) {
    out = put_utf8(out, static_cast<unsigned long>(unit));
    return 6;
  }
  const long low = unit_at(raw, at + 6);
  if (low < 0xDC00 || low > 0xDFFF) return 0;
  out = put_utf8(out,
                 0x10000 + ((static_cast<unsigned long>(unit) - 0xD800) << 10 |
                            (static_cast<unsigned long>(low) - 0xDC00)));
  return 12;
}

// What raw[at], which word_marks marks, stands for, written at out: the
// bytes it took, 0 where it is no part of a JSON string.
std::size_t decode_one(std::string_view raw, std::size_t at, char*& out) {
  const auto byte = static_cast<unsigned char>(raw[at]);
  if (byte >= 0x80) {
    const std::size_t bytes = character_bytes(raw, at);
    if (bytes == 1) return 0;  // no UTF-8
    std::memcpy(out, raw.data() + at, bytes);
    out += bytes;
    return bytes;
  }
  if (byte != '\\' || at + 1 == raw.size()) return 0;
  static constexpr std::string_view ESCAPED = "\"\\/bfnrt";
  static constexpr std::string_view MEANS = "\"\\/\b\f\n\r\t";
  const char escaped = raw[at + 1];
  if (escaped == 'u') return decode_unicode(raw, at, out);
  const std::size_t which = ESCAPED.find(escaped);
  if (which == std::string_view::npos) return 0;
  *out++ = MEANS[which];
  return 2;
}

// The place of the quote that ends the string whose text starts at from.
std::size_t string_end(std::string_view body, std::size_t from) {
  for (;;) {
    const std::size_t quote = body.find('"', from);
    if (quote == std::string_view::npos) return quote;
    std::size_t backslashes = 0;
    while (quote - backslashes > from &&
           body[quote - backslashes - 1] == '\\') {
      ++backslashes;
    }
    if (backslashes % 2 == 0) return quote;
    from = quote + 1;
  }
}

// True when the string that ends before at is a member's name.
bool is_key(std::string_view body, std::size_t at) {
  const std::size_t next = body.find_first_not_of(" \t\r\n", at);
  return next != std::string_view::npos && body[next] == ':';
}

// The long strings, each in the place of its stand-in: "\u0000" and its
// number. No string of the client's own starts so (parse_message makes
// sure), so each stands for its long string alone.
void put_back(Json& value, std::vector<std::string>& long_strings) {
  if (value.is_string()) {
    std::string& text = value.get_ref<std::string&>();
    if (text.size() < 2 || text[0] != '\0' ||
        text.find_first_not_of("0123456789", 1) != std::string::npos ||
        text.size() > 12) {
      return;
    }
    const std::size_t number = std::stoull(text.substr(1));
    if (number < long_strings.size() && !long_strings[number].empty()) {
      text = std::move(long_strings[number]);
      long_strings[number].clear();
    }
    return;
  }
  if (value.is_array() || value.is_object()) {
    for (Json& item : value) put_back(item, long_strings);
  }
}

// The bytes a backslash escapes, in a run that starts unescaped: of a
// sequence of backslashes every second one is escaped, so an escaped byte
// follows a sequence of odd length. Sequences that start on an odd bit
// are told apart by an addition that carries through each.
std::uint64_t escaped_bytes(std::uint64_t backslash, bool& carried) {
  constexpr std::uint64_t EVEN = 0x5555555555555555u;
  const std::uint64_t follows = backslash << 1;
  const std::uint64_t odd_starts = backslash & ~EVEN & ~follows;
  std::uint64_t even_sequences = 0;
  carried = __builtin_add_overflow(odd_starts, backslash, &even_sequences);
  return (EVEN ^ (even_sequences << 1)) & follows;
}

// Copies length bytes, and up to GAP_STEP - 1 past them, GAP_STEP at a
// time: the text between two escapes is most often shorter (a line's
// comment too), and then one step takes it without a branch on its length.
constexpr std::size_t GAP_STEP = 32;
void copy_gap(char* out, const char* in, std::size_t length) {
  std::memcpy(out, in, GAP_STEP);
  for (std::size_t at = GAP_STEP; at < length; at += GAP_STEP) {
    std::memcpy(out + at, in + at, GAP_STEP);
  }
}

// Decodes a block that starts with no escape open, where its escapes are
// of one letter: the text between them goes in steps, each escape as the
// byte it stands for. The bytes of the block it took; fewer where an
// escape of another kind, or a byte that needs a look, comes first.
// STRING_BLOCK + GAP_STEP bytes must stand at in, and as many at out.
std::size_t decode_block(const char* in, char*& out) {
  const StringMasks masks = string_masks(in);
  bool carried = false;
  std::uint64_t starts = escaped_bytes(masks.backslash, carried) >> 1;
  // A backslash at the end escapes the next block's first byte: it waits.
  std::size_t end = carried ? STRING_BLOCK - 1 : STRING_BLOCK;
  if (masks.other != 0) {
    end = std::min<std::size_t>(end, std::countr_zero(masks.other));
  }
  std::size_t from = 0;
  char* written = out;
  for (; starts != 0; starts &= starts - 1) {
    const auto escape = static_cast<std::size_t>(std::countr_zero(starts));
    if (escape >= end) break;
    const char means =
        SHORT_ESCAPES[static_cast<unsigned char>(in[escape + 1])];
    if (means == 0) {
      end = escape;
      break;
    }
    copy_gap(written, in + from, escape - from);
    written += escape - from;
    *written++ = means;
    from = escape + 2;
  }
  if (end > from) {
    copy_gap(written, in + from, end - from);
    written += end - from;
  }
  out = written;
  return std::max(end, from);
}

}  // namespace

bool decode_json_string(std::string_view raw, std::string& out) {
  // Decoded, a string is never longer; GAP_STEP bytes more take the last
  // step's store. Bytes out holds already are not cleared first, nor
  // copied where out must grow; and it grows with room to spare, for the
  // next text, a little longer, sent whole.
  const std::size_t room = raw.size() + GAP_STEP;
  if (out.capacity() < room) {
    std::string().swap(out);
    out.reserve(room + room / 32);
  }
  out.resize(room);
  char* written = out.data();
  std::size_t at = 0;
  while (at < raw.size()) {
    // Whole blocks first; what a block leaves, the words and bytes below.
    if (raw.size() - at >= STRING_BLOCK + GAP_STEP) {
      const std::size_t took = decode_block(raw.data() + at, written);
      at += took;
      if (took != 0) continue;
    }
    if (raw.size() - at >= 8) {
      std::uint64_t word;
      std::memcpy(&word, raw.data() + at, 8);
      std::memcpy(written, &word, 8);
      const WordMarks marks = word_marks(word);
      const std::uint64_t marked = marks.backslash | marks.other;
      if (marked == 0) {
        at += 8;
        written += 8;
        continue;
      }
      // Bytes in memory order: the lowest bit is the first on a little-
      // endian processor, the highest on a big-endian one.
      const int first = std::endian::native == std::endian::little
                            ? std::countr_zero(marked)
                            : std::countl_zero(marked);
      at += static_cast<std::size_t>(first / 8);
      written += first / 8;
    }
    const auto byte = static_cast<unsigned char>(raw[at]);
    if (byte >= 0x20 && byte != '\\' && byte < 0x80) {
      *written++ = raw[at++];
      continue;
    }
    // The escapes of a text's tabs, line ends, quotes and backslashes,
    // most of what stops the words, each taken here at once.
    if (byte == '\\' && at + 1 < raw.size()) {
      const char means = SHORT_ESCAPES[static_cast<unsigned char>(raw[at + 1])];
      if (means != 0) {
        *written++ = means;
        at += 2;
        continue;
      }
    }
    const std::size_t took = decode_one(raw, at, written);
    if (took == 0) return false;
    at += took;
  }
  out.resize(static_cast<std::size_t>(written - out.data()));
  return true;
}

Json parse_message(std::string_view body, std::string& room) {
  std::string skeleton;
  std::vector<std::string> long_strings;
  std::size_t copied = 0;        // body[0, copied) stands in skeleton
  bool like_a_stand_in = false;  // a string of the client's starts so
  for (std::size_t quote = body.find('"'); quote != std::string_view::npos;) {
    const std::size_t end = string_end(body, quote + 1);
    if (end == std::string_view::npos) break;
    const std::string_view raw = body.substr(quote + 1, end - quote - 1);
    std::string decoded;
    if (raw.size() >= LONG_STRING && long_strings.empty()) {
      decoded = std::move(room);  // its bytes are overwritten, not cleared
      room = std::string();
    }
    if (raw.size() >= LONG_STRING && !is_key(body, end + 1) &&
        decode_json_string(raw, decoded) && !decoded.empty()) {
      skeleton.append(body, copied, quote - copied);
      skeleton += "\"\\u0000" + std::to_string(long_strings.size()) + '"';
      long_strings.push_back(std::move(decoded));
      copied = end + 1;
    } else if (raw.starts_with("\\u0000")) {
      like_a_stand_in = true;
    }
    quote = body.find('"', end + 1);
  }
  if (long_strings.empty() || like_a_stand_in) {
    return Json::parse(body, nullptr, false);
  }
  skeleton.append(body, copied);
  Json value = Json::parse(skeleton, nullptr, false);
  put_back(value, long_strings);
  return value;
}

}  // namespace tagwrt
