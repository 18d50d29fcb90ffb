// Windows gives no inode in fstat; a file is known by the serial number of
// its volume and its file id instead. A handle that wine took over from the
// host (a redirected standard stream) reports volume 0: there only the ids
// are compared, which can at worst take another volume's file for the
// source and refuse to write it, never the other way round.
#include <io.h>
#include <windows.h>

#include <cstring>

#include "driver/file_identity.h"

namespace tagwrt {
namespace {

struct Identity {
  FILE_ID_INFO id;
  DWORD attributes;
  bool on_disk;  // a file, not a console or a pipe
};

bool identify(HANDLE handle, Identity& identity) {
  FILE_BASIC_INFO basic;
  if (handle == INVALID_HANDLE_VALUE ||
      !GetFileInformationByHandleEx(handle, FileIdInfo, &identity.id,
                                    sizeof identity.id) ||
      !GetFileInformationByHandleEx(handle, FileBasicInfo, &basic,
                                    sizeof basic)) {
    return false;
  }
  identity.attributes = basic.FileAttributes;
  identity.on_disk = GetFileType(handle) == FILE_TYPE_DISK;
  return true;
}

bool identify(std::FILE* stream, Identity& identity) {
  return identify(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))),
                  identity);
}

bool identify(const char* name, Identity& identity) {
  // Opened for no access at all: only to ask which file it is.
  HANDLE handle = CreateFileA(
      name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const bool known = identify(handle, identity);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  return known;
}

bool same_regular_file(const Identity& a, const Identity& b) {
  const ULONGLONG volume_a = a.id.VolumeSerialNumber;
  const ULONGLONG volume_b = b.id.VolumeSerialNumber;
  return a.on_disk && !(a.attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (volume_a == volume_b || volume_a == 0 || volume_b == 0) &&
         std::memcmp(&a.id.FileId, &b.id.FileId, sizeof a.id.FileId) == 0;
}

}  // namespace

bool is_directory(std::FILE* stream) {
  Identity identity;
  return identify(stream, identity) &&
         (identity.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool same_file(std::FILE* source, const char* destination_name) {
  Identity source_identity, destination_identity;
  return identify(source, source_identity) &&
         identify(destination_name, destination_identity) &&
         same_regular_file(source_identity, destination_identity);
}

bool same_file(std::FILE* source, std::FILE* destination) {
  Identity source_identity, destination_identity;
  return identify(source, source_identity) &&
         identify(destination, destination_identity) &&
         same_regular_file(source_identity, destination_identity);
}

}  // namespace tagwrt
