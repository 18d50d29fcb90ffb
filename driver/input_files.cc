/*
 * Keeps the identity of each input stream and tells whether a name or another stream leads to one
 * of them. Whatever identify turns down is neither stored nor reported as an input.
 */
#include "driver/input_files.h"

#include <new>

#include "translate/fatal.h"

namespace tagwrt {
namespace {

bool is_known(const InputFiles& inputs, const FileIdentity& identity) {
  // Volume 0 starts the search at the lowest entry with this file id, so the loop meets all
  // volumes stored for it.
  const FileIdentity first{identity.file_high, identity.file_low, 0};
  for (auto it = inputs.read.lower_bound(first);
       it != inputs.read.end() && it->file_high == identity.file_high &&
       it->file_low == identity.file_low;
       ++it) {
    // A different volume does not end the search, as files on several volumes can share an id.
    if (same_volume(it->volume, identity.volume)) return true;
  }
  return false;
}

}  // namespace

void remember_input(InputFiles& inputs, std::FILE* stream) {
  FileIdentity identity;
  if (!identify(stream, identity)) return;
  // std::set reports a failed allocation only by throwing.
  try {
    inputs.read.insert(identity);
  } catch (const std::bad_alloc&) {
    fatal("\nOut of memory!  Aborting...\n");
  }
}

bool is_input(const InputFiles& inputs, const char* name) {
  FileIdentity identity;
  return identify(name, identity) && is_known(inputs, identity);
}

bool is_input(const InputFiles& inputs, std::FILE* stream) {
  FileIdentity identity;
  return identify(stream, identity) && is_known(inputs, identity);
}

}  // namespace tagwrt
