#include "driver/write_guard.h"

#include <algorithm>
#include <functional>

#include "translate/fatal.h"

namespace tagwrt {
namespace {

bool same_source(const SourceKey& a, const SourceKey& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
  case SourceKind::FILE:
    return same_file(a.file, b.file);
  case SourceKind::STANDARD_INPUT:
    return true;
  case SourceKind::OTHER:
    break;
  }
  return false;
}

// The source a Written refers to.
SourceKey source_of(const WriteGuard& guard, std::uint32_t reference) {
  if (reference & UNNAMED_SOURCE) {
    return guard.unnamed_sources[reference & ~UNNAMED_SOURCE];
  }
  return {SourceKind::FILE, file_at(guard.named.sources, reference)};
}

// A place as a reference; a place past what a reference holds would name
// another source.
std::uint32_t checked_reference(std::size_t place) {
  if (place >= UNNAMED_SOURCE) fatal(OUT_OF_MEMORY);
  return static_cast<std::uint32_t>(place);
}

// The reference to source: its place among the named sources where one of
// them is exactly it, so that source_of gives back the very key; else a
// place in the list of the others.
std::uint32_t reference_to(WriteGuard& guard, const SourceKey& source) {
  if (source.kind == SourceKind::FILE) {
    const FileList& named = guard.named.sources;
    const Places places = places_of_id(named, source.file);
    for (std::size_t place = places.first; place < places.end; ++place) {
      if (file_at(named, place) == source.file) return checked_reference(place);
    }
  }
  std::vector<SourceKey>& others = guard.unnamed_sources;
  if (others.empty() || others.back().kind != source.kind ||
      !(others.back().file == source.file)) {
    others.push_back(source);
  }
  return UNNAMED_SOURCE | checked_reference(others.size() - 1);
}

// Standard output takes translations one after the other; only a file
// written by name for another source is kept from it.
bool overwrites(const WriteGuard& guard, const Written& earlier,
                const SourceKey& source, Route route) {
  if (route == Route::STANDARD_OUTPUT && !earlier.by_name) return false;
  return earlier.other_sources ||
         !same_source(source_of(guard, earlier.source), source);
}

// A file named as a source is written only by the name it is read by: a
// translation meant as the next stage's source.
bool keeps_named_source(const NamedFiles& named, const Destination& destination,
                        Route route) {
  if (!holds(named.sources, destination.file.identity)) return false;
  return route != Route::GIVEN_NAME ||
         !holds(named.source_names, destination.name);
}

}  // namespace

void remember_read(WriteGuard& guard, const FileIdentity& file) {
  const FileList& named = guard.named.sources;
  const Places places = places_of_id(named, file);
  bool marked = false;
  for (std::size_t place = places.first; place < places.end; ++place) {
    if (!same_file(file_at(named, place), file)) continue;
    guard.named_read.resize(named.files.size());
    guard.named_read[place] = true;
    marked = true;
  }
  if (!marked) remember_file(guard.read, file);
}

bool was_read(const WriteGuard& guard, const FileIdentity& file) {
  const FileList& named = guard.named.sources;
  const Places places = places_of_id(named, file);
  for (std::size_t place = places.first; place < places.end; ++place) {
    if (place < guard.named_read.size() && guard.named_read[place] &&
        same_file(file_at(named, place), file)) {
      return true;
    }
  }
  return holds(guard.read, file);
}

void settle(NamedFiles& named) {
  settle(named.sources);
  settle(named.jobfiles);
  settle(named.source_names);
}

SourceKey key_of_source(std::FILE* source, const FileFacts& facts) {
  SourceKey key;
  if (facts.kind == FileKind::REGULAR) {
    key.kind = SourceKind::FILE;
    key.file = facts.identity;
  } else if (source == stdin) {
    key.kind = SourceKind::STANDARD_INPUT;
  }
  return key;
}

bool may_write(const WriteGuard& guard, const Destination& destination,
               const SourceKey& source, Route route) {
  const FileIdentity& file = destination.file.identity;
  if (was_read(guard, file) || holds(guard.named.jobfiles, file) ||
      keeps_named_source(guard.named, destination, route)) {
    return false;
  }
  if (const Written* earlier = find_written(guard.written, file)) {
    return !overwrites(guard, *earlier, source, route);
  }
  // Where a named file could not be identified, any file that holds
  // something may be it: only what this run wrote, or an empty file, is
  // safe to write.
  return !guard.named.unknown || destination.file.size == 0;
}

void remember_written(WriteGuard& guard, const FileIdentity& file,
                      const SourceKey& source, Route route) {
  const bool by_name = route != Route::STANDARD_OUTPUT;
  if (Written* earlier = find_written(guard.written, file)) {
    earlier->other_sources |=
        !same_source(source_of(guard, earlier->source), source);
    earlier->by_name |= by_name;
    return;
  }
  add_written(guard.written, file,
              Written{reference_to(guard, source), false, by_name});
}

}  // namespace tagwrt
