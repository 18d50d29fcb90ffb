// The masks of a block found with vectors of any width: written once for
// SSE2, AVX2 and NEON, each of which gives the few steps it takes as a
// record of static functions (vectors_sse2.h, vectors_avx2.h,
// vectors_neon.h), which any way of that width may use:
//
//   V                    a vector of WIDTH bytes
//   load(bytes)          WIDTH bytes from bytes on, unaligned
//   splat(ch)            ch in every byte
//   equal(a, b)          a match: the top bit of each byte set where a and b
//                        hold the same byte (the other bits are free)
//   either(a, b), both(a, b), but_not(a, b)
//                        a | b, a & b and a & ~b, byte by byte
//   part_bits(part, v)   the top bits of v, one bit a byte, the first byte
//                        lowest, placed for the part-th vector of a block
//   any_high(v)          true when a byte of v has its top bit set
//
// A byte of 0x80 and above has its top bit set already: it is its own
// match. Each vector's bits are taken as soon as it is made: with only 16
// SSE2 registers, vectors kept for all four parts spill to the stack
// (bench/README.md). This header is included inside a way's
// target region, so that all of it is built for that way's processor: it holds
// templates on the way's record only, which stands in an unnamed namespace, so
// that every instance is the way's own.
#ifndef TAGWRT_TRANSLATE_FAST_MASKS_VECTORS_H_
#define TAGWRT_TRANSLATE_FAST_MASKS_VECTORS_H_

#include "translate/fast/block_masks.h"

namespace tagwrt::masks_vectors {

template <typename Vectors>
inline BlockMasks masks_of_block(const char* bytes) {
  using V = typename Vectors::V;
  constexpr int PARTS = static_cast<int>(BLOCK_BYTES) / Vectors::WIDTH;
  const V newline = Vectors::splat('\n');
  const V semicolon = Vectors::splat(';');
  const V backslash = Vectors::splat('\\');
  const V caret = Vectors::splat('^');
  const V angle = Vectors::splat('>');
  const V bit_1 = Vectors::splat(0x02);  // turns "<" into ">"
  BlockMasks masks{};
  V all = Vectors::splat(0);
  for (int part = 0; part < PARTS; ++part) {
    const char* at = bytes + Vectors::WIDTH * part;
    const V v = Vectors::load(at);
    const V semicolons = Vectors::equal(v, semicolon);
    const V escaped = Vectors::equal(Vectors::load(at - 1), backslash);
    const V markers =
        Vectors::either(Vectors::equal(v, caret),
                        Vectors::equal(Vectors::either(v, bit_1), angle));
    masks.newline |= Vectors::part_bits(part, Vectors::equal(v, newline));
    masks.code_end |=
        Vectors::part_bits(part, Vectors::but_not(semicolons, escaped));
    masks.event |= Vectors::part_bits(
        part,
        Vectors::either(
            Vectors::either(markers, Vectors::both(escaped, semicolons)), v));
    all = Vectors::either(all, v);
  }
  if (Vectors::any_high(all)) [[unlikely]] {
    for (int part = 0; part < PARTS; ++part) {
      masks.high |= Vectors::part_bits(
          part, Vectors::load(bytes + Vectors::WIDTH * part));
    }
  }
  return masks;
}

}  // namespace tagwrt::masks_vectors

#endif  // TAGWRT_TRANSLATE_FAST_MASKS_VECTORS_H_
