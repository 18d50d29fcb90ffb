// The ways the fast way looks at blocks of 64 bytes, in one table. Each row
// names a way, says what the processor must have to run it, and holds its
// code: the walk over a run of lines (line_runs.h) and, for the tests and
// the benchmark, the masks of blocks alone. The chooser, the override by
// TAGWRT_BLOCK_WAY, the tests, the fuzzer and the benchmark all read this
// table. A new way is a row here, its file (way_NAME.cc, with a vector
// record of its width from vectors_*.h or one of its own), its line in
// CMakeLists.txt, its empty code in the other processors' ways_absent_*.cc
// and its name in the manual page and HACKING.md: HACKING.md's recipe says
// it all, and tests/layers/way_names.py fails on a place left out. Every
// way gives the same masks: the choice changes nothing but the speed.
#ifndef TAGWRT_TRANSLATE_FAST_BLOCK_WAY_H_
#define TAGWRT_TRANSLATE_FAST_BLOCK_WAY_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "translate/fast/block_masks.h"
#include "translate/fast/line_runs.h"

namespace tagwrt {

// ORDER BLOCK_WAY: the rows of BLOCK_WAYS below stand in this
// order, from the plainest to the best. Ways of different processors never
// both run on one.
enum class BlockWay {
  WORDS,   // 64-bit words, on any processor
  SSE2,    // 16-byte vectors (x86-64 with POPCNT)
  AVX2,    // 32-byte vectors, with BMI1, BMI2 and POPCNT
  AVX512,  // one 64-byte vector and its byte instructions (AVX512BW)
  NEON,    // 16-byte vectors of aarch64
};
inline constexpr std::size_t BLOCK_WAY_COUNT = 5;

// What a processor may have, one bit each.
enum ProcessorFeature : std::uint32_t {
  SSE2_FEATURE = 1 << 0,
  POPCNT_FEATURE = 1 << 1,
  AVX2_FEATURE = 1 << 2,
  BMI1_FEATURE = 1 << 3,
  BMI2_FEATURE = 1 << 4,
  AVX512F_FEATURE = 1 << 5,
  AVX512BW_FEATURE = 1 << 6,
  NEON_FEATURE = 1 << 7,
};

// The features of the processor this runs on (block_way_PROCESSOR.cc).
std::uint32_t processor_features();

// A way's code, built for its processor: null in a build for another, where
// the way never runs.
struct BlockWayCode {
  // find_line_run (line_runs.h), the way's own.
  void (*find_line_run)(std::string_view bytes, std::size_t line_limit,
                        LineRun& run);
  // The masks of count blocks from bytes on; the byte before bytes is read.
  void (*find_masks)(const char* bytes, std::size_t count, BlockMasks* masks);
};
extern const BlockWayCode WORDS_CODE, SSE2_CODE, AVX2_CODE, AVX512_CODE,
    NEON_CODE;

struct BlockWayRow {
  BlockWay way;           // its place in the table
  std::string_view name;  // as TAGWRT_BLOCK_WAY and the tests name it
  std::uint32_t needs;    // ProcessorFeature bits
  const BlockWayCode* code;
};

inline constexpr std::uint32_t AVX2_NEEDS =
    AVX2_FEATURE | BMI1_FEATURE | BMI2_FEATURE | POPCNT_FEATURE;

// ORDER BLOCK_WAY. What each row needs is what its file (way_NAME.cc) is
// built for.
inline constexpr std::array<BlockWayRow, BLOCK_WAY_COUNT> BLOCK_WAYS = {{
    {BlockWay::WORDS, "words", 0, &WORDS_CODE},
    {BlockWay::SSE2, "sse2", SSE2_FEATURE | POPCNT_FEATURE, &SSE2_CODE},
    {BlockWay::AVX2, "avx2", AVX2_NEEDS, &AVX2_CODE},
    {BlockWay::AVX512, "avx512",
     AVX2_NEEDS | AVX512F_FEATURE | AVX512BW_FEATURE, &AVX512_CODE},
    {BlockWay::NEON, "neon", NEON_FEATURE, &NEON_CODE},
}};

constexpr const BlockWayRow& block_way_row(BlockWay way) {
  return BLOCK_WAYS[static_cast<std::size_t>(way)];
}

constexpr bool rows_follow_the_enum() {
  for (std::size_t i = 0; i < BLOCK_WAY_COUNT; ++i) {
    if (BLOCK_WAYS[i].way != static_cast<BlockWay>(i)) return false;
  }
  return true;
}
static_assert(rows_follow_the_enum(), "BLOCK_WAYS must follow ORDER BLOCK_WAY");

constexpr std::string_view block_way_name(BlockWay way) {
  return block_way_row(way).name;
}

// True when a processor with these features runs the way in this build.
bool runs_with(const BlockWayRow& row, std::uint32_t features);

// The ways this processor can run, in the order of the table: the last is
// the best.
std::span<const BlockWay> runnable_block_ways();

// The way named asked among the runnable ones, or the best of them, the
// last, when asked is null or names none of them: a way the processor
// cannot run is never taken.
BlockWay choose_block_way(const char* asked,
                          std::span<const BlockWay> runnable);

// The way in use: the one the environment variable TAGWRT_BLOCK_WAY names,
// as choose_block_way takes it. Read once.
BlockWay block_way();

// Uses way, one of runnable_block_ways(), from now on.
void use_block_way(BlockWay way);

}  // namespace tagwrt

#endif  // TAGWRT_TRANSLATE_FAST_BLOCK_WAY_H_
