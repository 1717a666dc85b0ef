/*
 * Whole-file operations by name: DeleteFileA, MoveFileA, CopyFileA and the attribute calls.
 *
 * The platform's rules that the host does not have are kept here: a read-only file cannot be
 * deleted or overwritten (even though the host lets root do both), MoveFileA never replaces an
 * existing target, and moving a file to another volume copies it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "kernel/host_files.h"
#include "w32/kernel.h"

namespace fs = std::filesystem;
using w32::kernel::resolve_path;
using w32::kernel::set_error_for;

namespace {

// Copies the bytes and permissions of a regular file. Returns 0 or an errno; on failure a
// target that this call created is removed again (one that existed, which may be a device,
// never is).
int copy_contents(const fs::path& from, const fs::path& to, bool fail_if_exists) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  struct stat st {};
  fstat(in, &st);
  bool created = true;
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (out < 0 && errno == EEXIST && !fail_if_exists) {
    created = false;
    out = open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  }
  if (out < 0) {
    int err = errno;
    close(in);
    return err;
  }
  struct stat ost {};
  fstat(out, &ost);
  bool regular = S_ISREG(ost.st_mode);
  std::vector<char> buf(1 << 16);
  int err = 0;
  for (;;) {
    ssize_t n = read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      break;
    }
    if (n == 0) break;
    for (ssize_t off = 0; off < n;) {
      ssize_t w = write(out, buf.data() + off, static_cast<size_t>(n - off));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        err = w < 0 ? errno : ENOSPC;
        break;
      }
      off += w;
    }
    if (err) break;
  }
  if (regular) {
    fchmod(out, st.st_mode & 07777);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    futimens(out, times);
  }
  close(in);
  if (close(out) != 0 && !err) err = errno;
  if (err) {
    if (created) unlink(to.c_str());
    return err;
  }
  if (regular) w32::kernel::copy_stored_attributes(from, to);
  return 0;
}

// A target given in another case than an existing source of the same name is a rename of
// the case only; to_host resolves the target to the existing entry, so rebuild it as given.
fs::path target_as_given(const char* given, const fs::path& resolved) {
  std::string g(given);
  size_t cut = g.find_last_of("\\/:");
  std::string last = cut == std::string::npos ? g : g.substr(cut + 1);
  return last.empty() ? resolved : resolved.parent_path() / last;
}

}  // namespace

BOOL DeleteFileA(LPCSTR name) {
  fs::path host;
  if (!resolve_path(name, host)) return FALSE;
  struct stat st {};
  if (lstat(host.c_str(), &st) != 0) {
    set_error_for(errno, host);
    return FALSE;
  }
  // Devices reached through drive Z: are not files to delete.
  bool file = S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
  if (!file || w32::kernel::is_read_only(st)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // A running program's file is in use on the platform and cannot be deleted; the host would
  // unlink it. A running program is what cannot be opened for writing. So is a file a capture
  // is writing.
  if (S_ISREG(st.st_mode) && w32::kernel::held_by_writer(host)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  if (S_ISREG(st.st_mode)) {
    int fd = open(host.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
      close(fd);
    } else if (errno == ETXTBSY) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return FALSE;
    }
  }
  if (unlink(host.c_str()) != 0) {
    set_error_for(errno, host);
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileA(LPCSTR existing, LPCSTR target) {
  fs::path from, to;
  if (!resolve_path(existing, from) || !resolve_path(target, to)) return FALSE;
  struct stat st {};
  if (lstat(from.c_str(), &st) != 0) {
    set_error_for(errno, from);
    return FALSE;
  }
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (to == from) {
    to = target_as_given(target, to);
    if (to == from) return TRUE;
    if (rename(from.c_str(), to.c_str()) != 0) {
      set_error_for(errno, to);
      return FALSE;
    }
    return TRUE;
  }
  struct stat tst {};
  if (lstat(to.c_str(), &tst) == 0) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return TRUE;
  int err = errno;
  if (err == EINVAL) {  // a file system without RENAME_NOREPLACE; the target was checked above
    if (rename(from.c_str(), to.c_str()) == 0) return TRUE;
    err = errno;
  }
  if (err == EEXIST) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (err == EXDEV && S_ISREG(st.st_mode)) {
    // Another volume: the platform moves a file there by copying it.
    err = copy_contents(from, to, true);
    if (err == 0 && unlink(from.c_str()) == 0) return TRUE;
    if (err == 0) err = errno;
  }
  set_error_for(err, to);
  return FALSE;
}

BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL fail_if_exists) {
  fs::path from, to;
  if (!resolve_path(existing, from) || !resolve_path(target, to)) return FALSE;
  struct stat st {};
  if (stat(from.c_str(), &st) != 0) {
    set_error_for(errno, from);
    return FALSE;
  }
  if (S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  struct stat tst {};
  if (stat(to.c_str(), &tst) == 0) {
    if (fail_if_exists) {
      SetLastError(ERROR_FILE_EXISTS);
      return FALSE;
    }
    if (tst.st_dev == st.st_dev && tst.st_ino == st.st_ino) {
      SetLastError(ERROR_SHARING_VIOLATION);  // the source is open for reading
      return FALSE;
    }
    if (S_ISDIR(tst.st_mode) || w32::kernel::is_read_only(tst)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
  }
  int err = copy_contents(from, to, fail_if_exists);
  if (err) {
    if (err == EEXIST) {
      SetLastError(ERROR_FILE_EXISTS);
    } else {
      set_error_for(err, to);
    }
    return FALSE;
  }
  return TRUE;
}

DWORD GetFileAttributesA(LPCSTR name) {
  fs::path host;
  if (!resolve_path(name, host)) return INVALID_FILE_ATTRIBUTES;
  struct stat st {};
  if (stat(host.c_str(), &st) != 0) {
    set_error_for(errno, host);
    return INVALID_FILE_ATTRIBUTES;
  }
  return w32::kernel::attributes_of(host, st);
}

BOOL SetFileAttributesA(LPCSTR name, DWORD attributes) {
  fs::path host;
  if (!resolve_path(name, host)) return FALSE;
  struct stat st {};
  if (stat(host.c_str(), &st) != 0) {
    set_error_for(errno, host);
    return FALSE;
  }
  if (int err = w32::kernel::store_attributes(host, st, attributes)) {
    set_error_for(err, host);
    return FALSE;
  }
  return TRUE;
}
