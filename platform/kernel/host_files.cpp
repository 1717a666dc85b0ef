/*
 * Host paths, errors and attributes for the kernel's file functions; see host_files.h.
 */
#include "kernel/host_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "w32/kernel.h"
#include "w32/machine.h"

namespace fs = std::filesystem;

namespace w32::kernel {
namespace {

constexpr const char* kAttributeName = "user.w32.attributes";
// The bits kept beside the file; read-only and directory come from the host.
constexpr DWORD kStoredBits = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                              FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY;

// The stored bits, or -1 when the file has none stored.
long stored_bits(const fs::path& p) {
  char buf[16];
  ssize_t n = getxattr(p.c_str(), kAttributeName, buf, sizeof buf - 1);
  if (n <= 0) return -1;
  buf[n] = 0;
  return std::strtol(buf, nullptr, 10) & kStoredBits;
}

}  // namespace

bool resolve_path(const char* path, fs::path& host) {
  if (path == nullptr || *path == 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  DWORD err = 0;
  if (!w32::path::to_host(path, host, &err)) {
    SetLastError(err ? err : ERROR_PATH_NOT_FOUND);
    return false;
  }
  return true;
}

DWORD error_for(int err, const fs::path& p) {
  if (err == ENOENT) {
    std::error_code ec;
    return fs::is_directory(p.parent_path(), ec) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
  }
  if (err == ENOTDIR) return ERROR_PATH_NOT_FOUND;
  return w32::path::error_from_errno(err);
}

void set_error_for(int err, const fs::path& p) {
  SetLastError(error_for(err, p));
}

DWORD attributes_of(const fs::path& p, const struct stat& st) {
  long stored = stored_bits(p);
  DWORD a = 0;
  if (S_ISDIR(st.st_mode)) {
    a |= FILE_ATTRIBUTE_DIRECTORY;
    if (stored > 0) a |= static_cast<DWORD>(stored);
  } else {
    // A file that never had its attributes set is as the platform creates files: archive.
    a |= stored < 0 ? FILE_ATTRIBUTE_ARCHIVE : static_cast<DWORD>(stored);
    if (is_read_only(st)) a |= FILE_ATTRIBUTE_READONLY;
  }
  return a ? a : FILE_ATTRIBUTE_NORMAL;
}

int store_attributes(const fs::path& p, const struct stat& st, DWORD attributes) {
  if (!S_ISDIR(st.st_mode)) {
    mode_t mode = st.st_mode & 07777;
    mode_t want = (attributes & FILE_ATTRIBUTE_READONLY)
                      ? (mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH))
                      : (mode | S_IWUSR);
    if (want != mode && chmod(p.c_str(), want) != 0) return errno;
  }
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(attributes & kStoredBits));
  // Without extended attributes the extra bits are lost; read-only, which callers rely on, is
  // already kept in the permissions.
  setxattr(p.c_str(), kAttributeName, buf, static_cast<size_t>(n), 0);
  return 0;
}

void copy_stored_attributes(const fs::path& from, const fs::path& to) {
  long bits = stored_bits(from);
  if (bits < 0) return;
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "%ld", bits);
  setxattr(to.c_str(), kAttributeName, buf, static_cast<size_t>(n), 0);
}

FILETIME filetime_from(const struct timespec& ts) {
  // 100 ns intervals between 1601-01-01 and 1970-01-01.
  constexpr uint64_t kEpochDelta = 116444736000000000ull;
  uint64_t t = kEpochDelta + static_cast<uint64_t>(ts.tv_sec) * 10000000ull +
               static_cast<uint64_t>(ts.tv_nsec) / 100;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(t);
  ft.dwHighDateTime = static_cast<DWORD>(t >> 32);
  return ft;
}

bool hold_for_writing(int fd) {
  return flock(fd, LOCK_EX | LOCK_NB) == 0;
}

bool held_by_writer(const fs::path& p) {
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  bool held = false;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_SH | LOCK_NB) != 0)
    held = errno == EWOULDBLOCK;
  ::close(fd);  // drops a shared lock taken just now
  return held;
}

}  // namespace w32::kernel
