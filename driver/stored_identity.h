// Identities kept by the hundred thousand, as the write guard's lists
// keep them: 12 bytes where a FileIdentity takes 24. An entry holds the
// low half of the file id (the inode on POSIX) and the place of the rest,
// the high half and the volume, in a table of the different rests its
// list has met: the files of a run lie on one volume or a handful.
#ifndef TAGWRT_DRIVER_STORED_IDENTITY_H_
#define TAGWRT_DRIVER_STORED_IDENTITY_H_

#include <cstdint>
#include <map>
#include <vector>

#include "io/file_identity.h"

namespace tagwrt {

struct StoredIdentity {
  std::uint32_t id_low_low = 0;   // the low half of the file id, in two
  std::uint32_t id_low_high = 0;  // halves, so that 4 bytes align it
  std::uint32_t rest = 0;         // its place in IdentityRests::rests
  bool operator==(const StoredIdentity&) const = default;
};

inline std::uint64_t id_low(const StoredIdentity& stored) {
  return std::uint64_t{stored.id_low_high} << 32 | stored.id_low_low;
}

// By the low half of the file id first: every identity that may be the
// same file as another stands beside it.
inline bool operator<(const StoredIdentity& a, const StoredIdentity& b) {
  if (id_low(a) != id_low(b)) return id_low(a) < id_low(b);
  return a.rest < b.rest;
}

struct IdentityRests {
  std::vector<FileIdentity> rests;               // file_low 0, in the order met
  std::map<FileIdentity, std::uint32_t> places;  // of each in rests
};

// The stored form of file; its rest is added where it is new. Running out
// of memory for it is fatal.
StoredIdentity store_identity(IdentityRests& rests, const FileIdentity& file);

// The identity that was stored.
inline FileIdentity identity_of(const IdentityRests& rests,
                                const StoredIdentity& stored) {
  FileIdentity file = rests.rests[stored.rest];
  file.file_low = id_low(stored);
  return file;
}

}  // namespace tagwrt

#endif  // TAGWRT_DRIVER_STORED_IDENTITY_H_
