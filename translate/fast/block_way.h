// How the blocks of the fast way are looked at. The best way the processor
// has is chosen once; a test, a fuzzer or the benchmark may ask for another
// it can run, so that one build tries them all. Every way gives the same
// masks, so the choice changes nothing but the speed.
#ifndef TAGWRT_TRANSLATE_FAST_BLOCK_WAY_H_
#define TAGWRT_TRANSLATE_FAST_BLOCK_WAY_H_

#include <cstddef>
#include <span>
#include <string_view>

namespace tagwrt {

enum class BlockWay {
  WORDS,   // 64-bit words, on any processor
  SSE2,    // 16-byte vectors (x86-64)
  AVX2,    // 32-byte vectors, with BMI1, BMI2 and POPCNT
  AVX512,  // one 64-byte vector and its byte instructions (AVX512BW)
};

// The ways this processor can run, plainest first; the last is the best.
std::span<const BlockWay> runnable_block_ways();

// The way named asked among the runnable ones (plainest first), or the
// best of them, the last, when asked is null or names none of them: a way
// the processor cannot run is never taken.
BlockWay choose_block_way(const char* asked,
                          std::span<const BlockWay> runnable);

// The way in use: the one the environment variable TAGWRT_BLOCK_WAY names
// (words, sse2, avx2 or avx512) as choose_block_way takes it. Read once.
BlockWay block_way();

// Uses way, one of runnable_block_ways(), from now on.
void use_block_way(BlockWay way);

std::string_view block_way_name(BlockWay way);

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_FAST_BLOCK_WAY_H_
