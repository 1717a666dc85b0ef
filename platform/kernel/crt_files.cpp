/*
 * The C library's file functions on platform paths (w32_fopen, w32_remove, w32_rename, _chdir,
 * _mkdir, _rmdir, _access), failing with errno as the platform's C library sets it.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "w32/kernel.h"
#include "w32/machine.h"

namespace fs = std::filesystem;

namespace {

// The host path of a platform path; on failure errno is ENOENT, as for a missing file.
bool host_of(const char* path, fs::path& host) {
  if (!path || !*path || !w32::path::to_host(path, host)) {
    errno = ENOENT;
    return false;
  }
  return true;
}

bool read_only_file(const fs::path& host) {
  struct stat st {};
  return stat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && !(st.st_mode & S_IWUSR);
}

}  // namespace

FILE* w32_fopen(const char* path, const char* mode) {
  fs::path host;
  if (!host_of(path, host) || !mode) return nullptr;
  bool writes = std::strpbrk(mode, "wa+") != nullptr;
  if (writes && read_only_file(host)) {
    errno = EACCES;
    return nullptr;
  }
  // The platform's "t" (text) and "b" (binary) are the same here; "t" is not the host's.
  std::string m;
  for (const char* c = mode; *c; ++c)
    if (*c != 't') m += *c;
  return std::fopen(host.c_str(), m.c_str());
}

int w32_remove(const char* path) {
  fs::path host;
  if (!host_of(path, host)) return -1;
  struct stat st {};
  if (stat(host.c_str(), &st) != 0) return -1;  // errno from stat
  if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR)) {
    errno = EACCES;
    return -1;
  }
  return unlink(host.c_str());
}

int w32_rename(const char* oldname, const char* newname) {
  fs::path from, to;
  if (!host_of(oldname, from) || !host_of(newname, to)) return -1;
  struct stat st {};
  if (stat(from.c_str(), &st) != 0) return -1;
  if (from != to && stat(to.c_str(), &st) == 0) {
    errno = EACCES;  // the platform's C library never replaces an existing file
    return -1;
  }
  return MoveFileA(oldname, newname) ? 0 : (errno = EACCES, -1);
}

int _chdir(const char* path) {
  if (!path || !w32::path::set_current_directory(path)) {
    errno = ENOENT;
    return -1;
  }
  return 0;
}

int _mkdir(const char* path) {
  fs::path host;
  if (!host_of(path, host)) return -1;
  return mkdir(host.c_str(), 0777);
}

int _rmdir(const char* path) {
  if (RemoveDirectoryA(path)) return 0;
  switch (GetLastError()) {
    case ERROR_DIR_NOT_EMPTY:
      errno = ENOTEMPTY;
      break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
      errno = ENOENT;
      break;
    default:
      errno = EACCES;
      break;
  }
  return -1;
}

int _access(const char* path, int mode) {
  fs::path host;
  if (!host_of(path, host)) return -1;
  struct stat st {};
  if (stat(host.c_str(), &st) != 0) return -1;
  if ((mode & 2) && read_only_file(host)) {
    errno = EACCES;
    return -1;
  }
  return 0;
}
