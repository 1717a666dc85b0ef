/*
 * Folders and the names of things: CreateDirectoryA, RemoveDirectoryA, the current folder,
 * the Windows, system and temporary folders, temporary file names, full path names and drives.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>

#include "kernel/host_files.h"
#include "w32/clock.h"
#include "w32/kernel.h"
#include "w32/machine.h"

namespace fs = std::filesystem;
using w32::kernel::copy_result;
using w32::kernel::resolve_path;
using w32::kernel::set_error_for;

// Turns the caller's platform paths into host paths, makes or removes folders there, and answers
// questions about folders, names and drives. Calls that touch a folder directly resolve the name
// first and then translate a failing errno into a last-error code. Calls that only report a path
// build a string and hand it to copy_result with the caller's buffer and size. Temporary names are
// reserved through CreateFileA, so the file itself proves that the name was free.
BOOL CreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES) {
  fs::path host;
  if (!resolve_path(name, host)) return FALSE;
  if (mkdir(host.c_str(), 0777) != 0) {
    int err = errno;
    // A missing parent is ERROR_PATH_NOT_FOUND, whatever part of it is missing.
    SetLastError(err == EEXIST   ? ERROR_ALREADY_EXISTS
                 : err == ENOENT ? ERROR_PATH_NOT_FOUND
                                 : w32::kernel::error_for(err, host));
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR name) {
  fs::path host;
  if (!resolve_path(name, host)) return FALSE;
  // The platform keeps the current folder open, so it cannot be removed.
  fs::path cwd;
  std::error_code ec;
  // The error_code overload yields false when the folder is missing, so that case falls through
  // and rmdir reports it.
  if (w32::path::to_host(w32::path::current_directory(), cwd) && fs::equivalent(cwd, host, ec)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  // lstat does not follow a link, so a link to a folder is refused here as not being a folder. If
  // lstat fails, rmdir below supplies the error.
  struct stat st {};
  if (lstat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  if (rmdir(host.c_str()) != 0) {
    int err = errno;
    // POSIX lets rmdir report a folder with contents by either of these two codes.
    SetLastError(err == ENOTEMPTY || err == EEXIST ? ERROR_DIR_NOT_EMPTY
                                                   : w32::kernel::error_for(err, host));
    return FALSE;
  }
  return TRUE;
}

BOOL SetCurrentDirectoryA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  DWORD err = 0;
  if (!w32::path::set_current_directory(name, &err)) {
    // A missing folder is ERROR_FILE_NOT_FOUND when only its last part is missing.
    if (err == ERROR_PATH_NOT_FOUND) {
      // With C:\A present, a missing C:\A\B gives ERROR_FILE_NOT_FOUND; if C:\A is missing too,
      // the code stays ERROR_PATH_NOT_FOUND.
      fs::path host;
      if (w32::path::to_host(name, host) && fs::is_directory(host.parent_path()))
        err = ERROR_FILE_NOT_FOUND;
    }
    SetLastError(err);
    return FALSE;
  }
  return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buf) {
  return copy_result(w32::path::current_directory(), buf, size);
}

UINT GetWindowsDirectoryA(LPSTR buf, UINT size) {
  return copy_result(w32::machine::windows_directory(), buf, size);
}

UINT GetSystemDirectoryA(LPSTR buf, UINT size) {
  return copy_result(w32::machine::system_directory(), buf, size);
}

// The folder is created on demand, but a failure to create it is ignored and the path is still
// returned. The result ends in a backslash, so callers can append a name directly.
DWORD GetTempPathA(DWORD size, LPSTR buf) {
  std::string temp = w32::machine::windows_directory() + "\\TEMP";
  fs::path host;
  if (w32::path::to_host(temp, host)) {
    std::error_code ec;
    fs::create_directories(host, ec);
  }
  return copy_result(temp + "\\", buf, size);
}

// A nonzero number only formats a name and touches no file. Zero searches for a free number and
// leaves an empty file behind that holds the name. For example, folder C:\T, prefix setup and
// number 0x1A2B give C:\T\set1A2B.TMP.
UINT GetTempFileNameA(LPCSTR dir, LPCSTR prefix, UINT unique, LPSTR out) {
  if (!dir || !out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string base(dir);
  if (base.empty() || (base.back() != '\\' && base.back() != '/')) base += '\\';
  std::string pre = prefix ? std::string(prefix).substr(0, 3) : std::string();
  auto name_for = [&](UINT n) {
    char hex[8];
    // The mask limits the number to four hex digits, which fit in hex with their terminator.
    std::snprintf(hex, sizeof hex, "%X", n & 0xFFFFu);
    return base + pre + hex + ".TMP";
  };
  auto give = [&](const std::string& name) {
    // The caller's buffer is taken to hold MAX_PATH characters, so the terminator needs one of
    // them.
    if (name.size() >= MAX_PATH) return false;
    name.copy(out, name.size());
    out[name.size()] = 0;
    return true;
  };
  if (unique != 0) {
    // The caller chose the number: only the name is made.
    if (!give(name_for(unique))) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      return 0;
    }
    return unique & 0xFFFFu;
  }
  UINT start = static_cast<UINT>(w32::clock::now_ms()) & 0xFFFFu;
  // Zero is skipped because a return of 0 means failure.
  if (start == 0) start = 1;
  UINT n = start;
  do {
    std::string name = name_for(n);
    // CREATE_NEW makes the test and the claim one step, so two callers cannot both get the same
    // name.
    HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      if (!give(name)) {
        // The caller never learns this name, so the file just made must not stay behind.
        DeleteFileA(name.c_str());
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return 0;
      }
      SetLastError(ERROR_SUCCESS);
      return n;
    }
    DWORD err = GetLastError();
    // Only a name already taken is worth another try; other errors would meet the next number as
    // well.
    if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) {
      SetLastError(err == ERROR_PATH_NOT_FOUND || err == ERROR_FILE_NOT_FOUND ? ERROR_DIRECTORY
                                                                              : err);
      return 0;
    }
    // Steps through 1 to 65535 without touching 0: 65534 gives 65535, and 65535 gives 1. Coming
    // back to start means every number was tried.
    n = (n % 0xFFFFu) + 1;
  } while (n != start);
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

DWORD GetFullPathNameA(LPCSTR name, DWORD size, LPSTR buf, LPSTR* file_part) {
  if (file_part) *file_part = nullptr;
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  std::string full;
  DWORD err = 0;
  if (!w32::path::full(name, full, &err)) {
    SetLastError(err);
    return 0;
  }
  // A trailing separator stays, and then the path names no file part.
  std::string given(name);
  bool trailing = given.back() == '\\' || given.back() == '/';
  if (trailing && full.size() > 3) full += '\\';
  DWORD n = copy_result(full, buf, size);
  if (n < size && file_part && !trailing) {
    size_t cut = full.find_last_of('\\');
    if (cut != std::string::npos && cut + 1 < full.size()) *file_part = buf + cut + 1;
  }
  return n;
}

UINT GetDriveTypeA(LPCSTR root) {
  // A null root means the drive of the current folder, cut to the form C:\.
  std::string r = root ? std::string(root) : w32::path::current_directory().substr(0, 3);
  if (r.size() < 2 || r[1] != ':' || r.size() > 3 || (r.size() == 3 && r[2] != '\\' && r[2] != '/'))
    return DRIVE_NO_ROOT_DIR;
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(r[0])));
  if (!w32::machine::drive_root(letter)) return DRIVE_NO_ROOT_DIR;
  // machine.ini may give a drive its kind ("[drive_types] A=removable"); the default is a disk.
  std::string kind = w32::machine::setting("drive_types", std::string(1, letter), "fixed");
  if (kind == "removable") return DRIVE_REMOVABLE;
  if (kind == "cdrom") return DRIVE_CDROM;
  if (kind == "remote") return DRIVE_REMOTE;
  // An unrecognised setting also ends up here as a fixed disk.
  return DRIVE_FIXED;
}

DWORD GetLogicalDrives(void) {
  return w32::machine::mapped_drives();
}
