// Every regular file the write guard knows of, in one ordered table, with
// one lookup. A file has an entry for each thing known of it: a name the
// command line reads it by as a source, that it is named as a jobfile,
// that the run has read it (and as which source), or what the run has
// written into it.
//
// An entry takes 8 bytes. The files of a run lie on one volume or a
// handful, and their ids mostly differ in their low 32 bits only: the
// table is ordered by what the ids of a group share (the high half of the
// file id, the upper 32 bits of its low half, and the volume), and within
// a group by the low 32 bits, which is all an entry holds of its file.
// Files met one after the other mostly come in order and go at the end of
// their group; any other waits in a short ordered stretch after the rest,
// merged in once it is full, so that no insert moves the whole group.
//
//   word: [kind: 2 bits][value: 30 bits]
//     NAME     the place of the name in names
//     JOBFILE  0
//     READ     the number of the source the run read it as
//     WRITTEN  [by name: 1][other sources: 1][number of its first source: 28]
#ifndef TAGWRT_DRIVER_FILE_TABLE_H_
#define TAGWRT_DRIVER_FILE_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "io/file_identity.h"

namespace tagwrt {

enum class EntryKind : std::uint32_t { NAME, JOBFILE, READ, WRITTEN };

// A source is known by a number: the same number, the same source.
inline constexpr int SOURCE_NUMBER_BITS = 28;
inline constexpr std::uint32_t SOURCE_NUMBER_MASK =
    (std::uint32_t{1} << SOURCE_NUMBER_BITS) - 1;
inline constexpr std::uint32_t VALUE_MASK = (std::uint32_t{1} << 30) - 1;
inline constexpr std::uint32_t OTHER_SOURCES = std::uint32_t{1} << 28;
inline constexpr std::uint32_t BY_NAME = std::uint32_t{1} << 29;

struct FileEntry {
  std::uint32_t id = 0;  // the low 32 bits of the file id
  std::uint32_t word = 0;
};

inline EntryKind kind_of(const FileEntry& entry) {
  return static_cast<EntryKind>(entry.word >> 30);
}
inline std::uint32_t value_of(const FileEntry& entry) {
  return entry.word & VALUE_MASK;
}
inline std::uint32_t make_word(EntryKind kind, std::uint32_t value) {
  return static_cast<std::uint32_t>(kind) << 30 | (value & VALUE_MASK);
}
// The source a READ or WRITTEN entry names.
inline std::uint32_t source_of(const FileEntry& entry) {
  return entry.word & SOURCE_NUMBER_MASK;
}

// What the ids of a group share.
struct GroupKey {
  std::uint64_t file_high = 0;
  std::uint64_t id_high = 0;  // the upper 32 bits of the low half
  std::uint64_t volume = 0;
  auto operator<=>(const GroupKey&) const = default;
};

struct FileGroup {
  // [0, in_order) by id, then the recent ones, by id.
  std::vector<FileEntry> entries;
  std::size_t in_order = 0;
};

struct FileTable {
  std::map<GroupKey, FileGroup> groups;
  std::string names;  // of the NAME entries, each ended by a NUL
};

// Every entry of the table that may be of file (on Windows a volume may be
// unknown), one after the other: the one lookup of the table.
struct FileEntries {
  std::map<GroupKey, FileGroup>::iterator group, last_group;
  std::uint64_t volume = 0;
  std::uint32_t id = 0;
  FileEntry* next = nullptr;  // in the stretch of the group being looked at
  FileEntry* end = nullptr;
  bool recent = false;  // that stretch is the recent one
};
FileEntries entries_of(FileTable& table, const FileIdentity& file);
// The next entry, or nullptr when there is none.
FileEntry* next_entry(FileEntries& entries);

// Adds an entry of file. Running out of memory for it is fatal.
void add_entry(FileTable& table, const FileIdentity& file, std::uint32_t word);

// Adds a NAME entry of file, for name up to its first NUL. Running out of
// memory for it is fatal, and so are names of more than 1 GiB in all.
void add_name(FileTable& table, const FileIdentity& file,
              std::string_view name);

// The name a NAME entry stands for.
std::string_view name_of(const FileTable& table, const FileEntry& entry);

// Makes room for as many more entries as each group holds now, at once: a
// table that grows by doubling holds the old room and the new for a
// while, and room never written costs no memory.
void expect_as_many_again(FileTable& table);

}  // namespace tagwrt

#endif  // TAGWRT_DRIVER_FILE_TABLE_H_
