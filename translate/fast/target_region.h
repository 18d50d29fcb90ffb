// A region of a file built for more than the build's processor: every
// function defined between TAGWRT_TARGET_REGION("avx2,bmi") and
// TAGWRT_END_TARGET_REGION, templates and their instances included, may
// use those instructions. Only a way's own file (way_*.cc) opens one, after
// all its includes but the headers meant for the region.
#ifndef TAGWRT_TRANSLATE_FAST_TARGET_REGION_H_
#define TAGWRT_TRANSLATE_FAST_TARGET_REGION_H_

#define TAGWRT_PRAGMA(text) _Pragma(#text)

#if defined(__clang__)
#define TAGWRT_TARGET_REGION(features)                                  \
  TAGWRT_PRAGMA(clang attribute push(__attribute__((target(features))), \
                                     apply_to = function))
#define TAGWRT_END_TARGET_REGION TAGWRT_PRAGMA(clang attribute pop)
#else
#define TAGWRT_TARGET_REGION(features) \
  TAGWRT_PRAGMA(GCC push_options) TAGWRT_PRAGMA(GCC target(features))
#define TAGWRT_END_TARGET_REGION TAGWRT_PRAGMA(GCC pop_options)
#endif

#endif  // TAGWRT_TRANSLATE_FAST_TARGET_REGION_H_
