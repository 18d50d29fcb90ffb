#include "driver/write_guard.h"

#include "translate/fatal.h"

namespace tagwrt {
namespace {

// Standard input, where it is no regular file, is one source however often
// it is read; every other number is handed out once.
constexpr std::uint32_t STANDARD_INPUT_SOURCE = 1;

std::uint32_t new_source(WriteGuard& guard) {
  if (guard.sources == 0) guard.sources = STANDARD_INPUT_SOURCE;
  // A number past its bits would name another source.
  if (guard.sources >= SOURCE_NUMBER_MASK) fatal(OUT_OF_MEMORY);
  return ++guard.sources;
}

// Standard output takes translations one after the other; only a file
// written by name for another source is kept from it.
bool overwrites(const FileEntry& earlier, const SourceKey& source,
                Route route) {
  if (route == Route::STANDARD_OUTPUT && !(earlier.word & BY_NAME)) {
    return false;
  }
  return (earlier.word & OTHER_SOURCES) || source_of(earlier) != source.number;
}

}  // namespace

void name_source(WriteGuard& guard, const FileIdentity& file,
                 std::string_view name) {
  add_name(guard.files, file, name);
}

void name_jobfile(WriteGuard& guard, const FileIdentity& file) {
  add_entry(guard.files, file, make_word(EntryKind::JOBFILE, 0));
}

void expect_destinations(WriteGuard& guard) {
  expect_as_many_again(guard.files);
}

std::uint32_t remember_read(WriteGuard& guard, const FileIdentity& file) {
  FileEntry* known = nullptr;  // an entry that becomes the READ one
  FileEntries entries = entries_of(guard.files, file);
  while (FileEntry* entry = next_entry(entries)) {
    switch (kind_of(*entry)) {
    case EntryKind::READ:
      return source_of(*entry);
    case EntryKind::WRITTEN:  // what went in counts no more: it is read
    case EntryKind::NAME:     // and a name of it, once read, neither
      if (known == nullptr) known = entry;
      break;
    case EntryKind::JOBFILE:
      break;
    }
  }
  const std::uint32_t number = new_source(guard);
  if (known != nullptr) {
    known->word = make_word(EntryKind::READ, number);
  } else {
    add_entry(guard.files, file, make_word(EntryKind::READ, number));
  }
  return number;
}

SourceKey key_of_source(WriteGuard& guard, std::FILE* source,
                        const FileFacts& facts) {
  SourceKey key;
  if (facts.kind == FileKind::REGULAR) {
    key.kind = SourceKind::FILE;
    key.file = facts.identity;
    key.number = remember_read(guard, facts.identity);
  } else if (source == stdin) {
    key.kind = SourceKind::STANDARD_INPUT;
    key.number = STANDARD_INPUT_SOURCE;
  } else {
    key.number = new_source(guard);
  }
  return key;
}

bool may_write(WriteGuard& guard, const Destination& destination,
               const SourceKey& source, Route route) {
  bool named_source = false;  // by another name than the destination's
  const FileEntry* written = nullptr;
  FileEntries entries = entries_of(guard.files, destination.file.identity);
  while (const FileEntry* entry = next_entry(entries)) {
    switch (kind_of(*entry)) {
    case EntryKind::READ:
    case EntryKind::JOBFILE:
      return false;
    case EntryKind::NAME:
      // A file named as a source is written only by the name it is read
      // by: a translation meant as the next stage's source.
      if (route != Route::GIVEN_NAME ||
          name_of(guard.files, *entry) != destination.name) {
        named_source = true;
      }
      break;
    case EntryKind::WRITTEN:
      written = entry;
      break;
    }
  }
  if (named_source) return false;
  if (written != nullptr) return !overwrites(*written, source, route);
  // Where a named file went untold, any file that holds something may be
  // it: only what this run wrote, or an empty file, is safe to write.
  return !guard.unknown || destination.file.size == 0;
}

void remember_written(WriteGuard& guard, const FileIdentity& file,
                      const SourceKey& source, Route route) {
  const std::uint32_t by_name = route != Route::STANDARD_OUTPUT ? BY_NAME : 0;
  FileEntries entries = entries_of(guard.files, file);
  while (FileEntry* entry = next_entry(entries)) {
    if (kind_of(*entry) != EntryKind::WRITTEN) continue;
    const std::uint32_t other =
        source_of(*entry) != source.number ? OTHER_SOURCES : 0;
    entry->word |= other | by_name;
    return;
  }
  add_entry(guard.files, file,
            make_word(EntryKind::WRITTEN, by_name | source.number));
}

}  // namespace tagwrt
