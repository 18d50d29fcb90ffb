/*
 * Stores a file identity as its 64-bit low half plus an index into a table where each different
 * rest is kept once.
 */
#include "driver/stored_identity.h"

#include <limits>

#include "translate/fatal.h"

namespace tagwrt {

StoredIdentity store_identity(IdentityRests& rests, const FileIdentity& file) {
  const FileIdentity rest{file.file_high, 0, file.volume};
  std::uint32_t place = 0;
  if (const auto known = rests.places.find(rest); known != rests.places.end()) {
    place = known->second;
  } else {
    // A place past 32 bits would name another rest.
    if (rests.rests.size() >= std::numeric_limits<std::uint32_t>::max()) {
      fatal(OUT_OF_MEMORY);
    }
    // Taken before push_back, the size is the index the new rest gets: 0 for the first.
    place = static_cast<std::uint32_t>(rests.rests.size());
    rests.rests.push_back(rest);
    rests.places.emplace(rest, place);
  }
  return {static_cast<std::uint32_t>(file.file_low),
          static_cast<std::uint32_t>(file.file_low >> 32), place};
}

}  // namespace tagwrt
