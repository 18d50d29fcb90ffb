// Names gathered first and asked about only after, all in one block of
// bytes: a name takes its bytes, a NUL and its start, not a string of its
// own, which for the names of 100 000 sources is a third of the memory.
#ifndef TAGWRT_DRIVER_NAME_LIST_H_
#define TAGWRT_DRIVER_NAME_LIST_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tagwrt {

struct NameList {
  std::string bytes;                  // the names, each ended by a NUL
  std::vector<std::uint32_t> starts;  // where each begins; by name once settled
};

// Adds name, up to its first NUL, as a file name ends there. Running out of
// memory for it is fatal, and so are names of more than 4 GiB in all.
void add_name(NameList& list, std::string_view name);

// Sorts the names and drops what stands in it twice: it may be asked then.
void settle(NameList& list);

// True when the settled list holds name, exactly.
bool holds(const NameList& list, std::string_view name);

}  // namespace tagwrt

#endif  // TAGWRT_DRIVER_NAME_LIST_H_
