/*
 * Decides whether a translation may go into a regular file, from what the guard has gathered about
 * that file. key_of_source tells sources apart, may_write answers without changing the guard, and
 * remember_written records the translation, so the question has to come before the record.
 */
#include "driver/write_guard.h"

namespace tagwrt {
namespace {

bool same_source(const SourceKey& a, const SourceKey& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
  case SourceKind::FILE:
    return same_file(a.file, b.file);
  case SourceKind::STANDARD_INPUT:
    return true;
  // Two streams of this kind cannot be told apart, so they count as different sources.
  case SourceKind::OTHER:
    break;
  }
  return false;
}

// Standard output takes translations one after the other; only a file
// written by name for another source is kept from it.
bool overwrites(const Written& earlier, const SourceKey& source, Route route) {
  if (route == Route::STANDARD_OUTPUT && !earlier.by_name) return false;
  // Once a second source has gone in, even the first one no longer matches.
  return earlier.other_sources || !same_source(earlier.source, source);
}

}  // namespace

SourceKey key_of_source(std::FILE* source) {
  SourceKey key;
  if (identify(source, key.file)) {
    key.kind = SourceKind::FILE;
  } else if (source == stdin) {
    key.kind = SourceKind::STANDARD_INPUT;
  }
  return key;
}

bool may_write(const WriteGuard& guard, const FileIdentity& file,
               const SourceKey& source, Route route) {
  if (holds(guard.read, file)) return false;
  if (route == Route::DERIVED_NAME && holds(guard.named_sources, file)) {
    return false;
  }
  const auto earlier = find_same_file(guard.written, file);
  return earlier == guard.written.end() ||
         !overwrites(earlier->second, source, route);
}

void remember_written(WriteGuard& guard, const FileIdentity& file,
                      const SourceKey& source, Route route) {
  const bool by_name = route != Route::STANDARD_OUTPUT;
  const auto earlier = find_same_file(guard.written, file);
  if (earlier != guard.written.end()) {
    // The first source is kept and later ones only set the flag: after A and then B through
    // standard output, A by name is refused.
    earlier->second.other_sources |=
        !same_source(earlier->second.source, source);
    earlier->second.by_name |= by_name;
    return;
  }
  guard.written.emplace(file, Written{source, false, by_name});
}

}  // namespace tagwrt
