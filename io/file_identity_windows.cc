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
  FILE_STANDARD_INFO standard;
  DWORD attributes;
  bool on_disk;  // a file, not a console or a pipe
};

bool ask(HANDLE handle, Answer& answer) {
  FILE_BASIC_INFO basic;
  if (handle == INVALID_HANDLE_VALUE) return false;
  answer.on_disk = GetFileType(handle) == FILE_TYPE_DISK;
  if (!answer.on_disk) return true;  // a console or a pipe has no file id
  if (!GetFileInformationByHandleEx(handle, FileIdInfo, &answer.id,
                                    sizeof answer.id) ||
      !GetFileInformationByHandleEx(handle, FileBasicInfo, &basic,
                                    sizeof basic) ||
      !GetFileInformationByHandleEx(handle, FileStandardInfo, &answer.standard,
                                    sizeof answer.standard)) {
    return false;
  }
  answer.attributes = basic.FileAttributes;
  return true;
}

// A stream without a descriptor (a standard stream of a process started
// without it) has no handle: _get_osfhandle would take it for a fault.
HANDLE handle_of(std::FILE* stream) {
  const int descriptor = _fileno(stream);
  if (descriptor < 0) return INVALID_HANDLE_VALUE;
  return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

FileFacts facts_of(const Answer& answer) {
  FileFacts facts;
  if (!answer.on_disk) {
    facts.kind = FileKind::OTHER;
    return facts;
  }
  if (answer.attributes & FILE_ATTRIBUTE_DIRECTORY) {
    facts.kind = FileKind::DIRECTORY;
    return facts;
  }
  FileIdentity& identity = facts.identity;
  static_assert(sizeof answer.id.FileId == 2 * sizeof identity.file_low);
  std::memcpy(&identity.file_low, answer.id.FileId.Identifier,
              sizeof identity.file_low);
  std::memcpy(&identity.file_high,
              answer.id.FileId.Identifier + sizeof identity.file_low,
              sizeof identity.file_high);
  identity.volume = answer.id.VolumeSerialNumber;
  facts.kind = FileKind::REGULAR;
  facts.size = static_cast<std::uint64_t>(answer.standard.EndOfFile.QuadPart);
  return facts;
}

// Errors that say the name leads nowhere; any other leaves it open.
bool names_nothing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_NAME || error == ERROR_BAD_PATHNAME;
}

}  // namespace

FileFacts inspect(std::FILE* stream) {
  Answer answer;
  if (!ask(handle_of(stream), answer)) return {};
  return facts_of(answer);
}

FileFacts inspect(const char* name) {
  // Opened for no access at all: only to ask which file it is.
  HANDLE handle = CreateFileA(
      name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  FileFacts facts;
  if (handle == INVALID_HANDLE_VALUE) {
    if (names_nothing(GetLastError())) facts.kind = FileKind::ABSENT;
    return facts;
  }
  Answer answer;
  if (ask(handle, answer)) facts = facts_of(answer);
  CloseHandle(handle);
  return facts;
}

bool same_volume(std::uint64_t a, std::uint64_t b) {
  return a == b || a == 0 || b == 0;
}

}  // namespace tagwrt
