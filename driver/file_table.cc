#include "driver/file_table.h"

#include <algorithm>
#include <array>

#include "translate/fatal.h"

namespace tagwrt {
namespace {

// The most entries that wait outside the order of their group before they
// are merged in: an insert moves at most this many, a merge comes once in
// as many.
constexpr std::size_t RECENT_MOST = 256;

GroupKey key_of(const FileIdentity& file, std::uint64_t volume) {
  return {file.file_high, file.file_low >> 32, volume};
}

// Points entries at the stretch (old or recent) of its group that holds
// its id, from the first entry of the id on.
void enter_stretch(FileEntries& entries) {
  FileGroup& group = entries.group->second;
  FileEntry* const begin = group.entries.data();
  FileEntry* const middle = begin + group.in_order;
  FileEntry* const end = begin + group.entries.size();
  FileEntry* const first = entries.recent ? middle : begin;
  FileEntry* const last = entries.recent ? end : middle;
  entries.next = std::lower_bound(
      first, last, entries.id,
      [](const FileEntry& entry, std::uint32_t id) { return entry.id < id; });
  entries.end = last;
}

// Moves on to the next group that may hold the file, if any.
bool enter_group(FileEntries& entries) {
  for (; entries.group != entries.last_group; ++entries.group) {
    if (same_volume(entries.group->first.volume, entries.volume)) {
      entries.recent = false;
      enter_stretch(entries);
      return true;
    }
  }
  return false;
}

// Merges the recent entries into the order: from the back, with a buffer
// of the recent ones only, where std::inplace_merge would take one of the
// whole group's size.
void merge_recent(FileGroup& group) {
  std::vector<FileEntry>& entries = group.entries;
  std::array<FileEntry, RECENT_MOST> recent;
  std::size_t waiting = entries.size() - group.in_order;
  std::copy(entries.begin() + static_cast<std::ptrdiff_t>(group.in_order),
            entries.end(), recent.begin());
  std::size_t old = group.in_order;
  std::size_t to = entries.size();
  while (waiting > 0) {
    if (old > 0 && entries[old - 1].id > recent[waiting - 1].id) {
      entries[--to] = entries[--old];
    } else {
      entries[--to] = recent[--waiting];
    }
  }
  group.in_order = entries.size();
}

}  // namespace

FileEntries entries_of(FileTable& table, const FileIdentity& file) {
  FileEntries entries;
  entries.volume = file.volume;
  entries.id = static_cast<std::uint32_t>(file.file_low);
  entries.group = table.groups.lower_bound(key_of(file, 0));
  entries.last_group = table.groups.upper_bound(key_of(file, UINT64_MAX));
  if (!enter_group(entries)) entries.next = entries.end = nullptr;
  return entries;
}

FileEntry* next_entry(FileEntries& entries) {
  for (;;) {
    if (entries.next != entries.end && entries.next->id == entries.id) {
      return entries.next++;
    }
    if (entries.group == entries.last_group) return nullptr;
    if (!entries.recent) {
      entries.recent = true;
      enter_stretch(entries);
      continue;
    }
    ++entries.group;
    if (!enter_group(entries)) {
      entries.next = entries.end = nullptr;
      return nullptr;
    }
  }
}

void add_entry(FileTable& table, const FileIdentity& file, std::uint32_t word) {
  FileGroup& group = table.groups[key_of(file, file.volume)];
  std::vector<FileEntry>& entries = group.entries;
  const FileEntry entry{static_cast<std::uint32_t>(file.file_low), word};
  if (entries.size() == group.in_order &&
      (entries.empty() || entries.back().id <= entry.id)) {
    entries.push_back(entry);
    ++group.in_order;
    return;
  }
  const auto recent =
      entries.begin() + static_cast<std::ptrdiff_t>(group.in_order);
  entries.insert(std::upper_bound(recent, entries.end(), entry,
                                  [](const FileEntry& a, const FileEntry& b) {
                                    return a.id < b.id;
                                  }),
                 entry);
  if (entries.size() - group.in_order >= RECENT_MOST) merge_recent(group);
}

void add_name(FileTable& table, const FileIdentity& file,
              std::string_view name) {
  name = name.substr(0, name.find('\0'));
  // A place past the value's bits would point into another name.
  if (name.size() >= VALUE_MASK - table.names.size()) fatal(OUT_OF_MEMORY);
  const auto place = static_cast<std::uint32_t>(table.names.size());
  table.names.append(name);
  table.names.push_back('\0');
  add_entry(table, file, make_word(EntryKind::NAME, place));
}

std::string_view name_of(const FileTable& table, const FileEntry& entry) {
  return std::string_view(table.names.data() + value_of(entry));
}

void expect_as_many_again(FileTable& table) {
  for (auto& [key, group] : table.groups) {
    group.entries.reserve(2 * group.entries.size());
  }
}

}  // namespace tagwrt
