// Windows gives no inode in fstat; a file is known by the serial number of
// its volume and its file id instead. A handle that wine took over from the
// host (a redirected standard stream) reports volume 0: there only the ids
// are compared, which can at worst take another volume's file for one the
// run reads and refuse to write it, never the other way round.
#include <io.h>
#include <windows.h>

#include <cstring>

#include "io/file_identity.h"

namespace tagwrt {
namespace {

struct Answer {
  FILE_ID_INFO id;
  DWORD attributes;
  bool on_disk;  // a file, not a console or a pipe
};

bool ask(HANDLE handle, Answer& answer) {
  FILE_BASIC_INFO basic;
  if (handle == INVALID_HANDLE_VALUE ||
      !GetFileInformationByHandleEx(handle, FileIdInfo, &answer.id,
                                    sizeof answer.id) ||
      !GetFileInformationByHandleEx(handle, FileBasicInfo, &basic,
                                    sizeof basic)) {
    return false;
  }
  answer.attributes = basic.FileAttributes;
  answer.on_disk = GetFileType(handle) == FILE_TYPE_DISK;
  return true;
}

// A stream without a descriptor (a standard stream of a process started
// without it) has no handle: _get_osfhandle would take it for a fault.
HANDLE handle_of(std::FILE* stream) {
  const int descriptor = _fileno(stream);
  if (descriptor < 0) return INVALID_HANDLE_VALUE;
  return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

bool regular_file(const Answer& answer, FileIdentity& identity) {
  if (!answer.on_disk || (answer.attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return false;
  }
  static_assert(sizeof answer.id.FileId == 2 * sizeof identity.file_low);
  std::memcpy(&identity.file_low, answer.id.FileId.Identifier,
              sizeof identity.file_low);
  std::memcpy(&identity.file_high,
              answer.id.FileId.Identifier + sizeof identity.file_low,
              sizeof identity.file_high);
  identity.volume = answer.id.VolumeSerialNumber;
  return true;
}

}  // namespace

bool is_directory(std::FILE* stream) {
  Answer answer;
  return ask(handle_of(stream), answer) &&
         (answer.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool identify(std::FILE* stream, FileIdentity& identity) {
  Answer answer;
  return ask(handle_of(stream), answer) && regular_file(answer, identity);
}

bool identify(const char* name, FileIdentity& identity) {
  // Opened for no access at all: only to ask which file it is.
  HANDLE handle = CreateFileA(
      name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  Answer answer;
  const bool known = ask(handle, answer) && regular_file(answer, identity);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  return known;
}

bool same_volume(std::uint64_t a, std::uint64_t b) {
  return a == b || a == 0 || b == 0;
}

}  // namespace tagwrt
