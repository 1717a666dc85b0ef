/*
 * VerInstallFileA: installs one file from a source folder into a target folder, expanding an
 * SZDD-compressed source on the way.
 *
 * The source is expanded into a temporary file beside the target first and only then renamed
 * over it, so a failure never leaves a half-written target. The failure bits come from what
 * really went wrong: a source that cannot be read, a target folder that does not exist, a full
 * disk, a read-only target, a target that is busy (a running program).
 *
 * A process killed while it expands leaves its VIFxxxx.TMP behind. Each temporary file is held
 * under an exclusive lock for as long as its process may still use it (the lock dies with the
 * process), so the next install into the same folder can tell a dead process's leftover from
 * a file another installer is writing right now, and removes only the former. The file is
 * locked before it gets its name where the file system allows it, so no one ever sees it
 * unlocked.
 */
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "kernel/internal.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/winver.h"

namespace fs = std::filesystem;

namespace w32::version {

DWORD install_failure_bits(int err) {
  switch (err) {
    case 0:
      return 0;
    case ENOSPC:
    case EDQUOT:
      return VIF_OUTOFSPACE;
    case ENOMEM:
      return VIF_OUTOFMEMORY;
    case ETXTBSY:
    case EBUSY:
      return VIF_FILEINUSE | VIF_SHARINGVIOLATION;
    case EACCES:
    case EPERM:
    case EROFS:
      return VIF_ACCESSVIOLATION | VIF_WRITEPROT;
    case ENOENT:
    case ENOTDIR:
      return VIF_CANNOTCREATE;
    default:
      return VIF_CANNOTCREATE;
  }
}

}  // namespace w32::version

namespace {

std::string join(LPCSTR dir, LPCSTR name) {
  std::string d = dir ? dir : "";
  if (!d.empty() && d.back() != '\\' && d.back() != '/') d += '\\';
  return d + (name ? name : "");
}

// A running program cannot be written to; that is what "busy" means for a file here.
bool busy(const fs::path& target) {
  int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
    return false;
  }
  return errno == ETXTBSY || errno == EBUSY;
}

void give_temp_name(const std::string& name, LPSTR buf, PUINT len) {
  if (!len) return;
  if (buf && *len > name.size()) {
    std::memcpy(buf, name.c_str(), name.size() + 1);
  }
  *len = static_cast<UINT>(name.size() + 1);
}

// The platform's temporary names: VIF, four hexadecimal digits, .TMP.
bool is_temp_name(const std::string& n) {
  if (n.size() != 11 || strncasecmp(n.c_str(), "VIF", 3) != 0 ||
      strcasecmp(n.c_str() + 7, ".TMP") != 0)
    return false;
  for (size_t i = 3; i < 7; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(n[i]))) return false;
  return true;
}

// Removes the temporary files of processes that are gone: no one holds their lock.
void remove_dead_temporaries(const fs::path& folder) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    if (!is_temp_name(e.path().filename().string())) continue;
    int fd = open(e.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {
    }, named{};
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
        lstat(e.path().c_str(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev)
      unlink(e.path().c_str());
    close(fd);
  }
}

// Temporary files handed to callers (VIF_TEMPFILE): theirs to use, so their lock is kept for
// the rest of this process.
void keep_lock(int fd) {
  static std::mutex mu;
  static std::vector<int> kept;
  std::lock_guard<std::mutex> g(mu);
  kept.push_back(fd);
}

// Creates and locks the temporary file `path`: -1 with errno (EEXIST when the name is taken).
int create_locked(const fs::path& folder, const fs::path& path) {
  int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) {
    if (flock(fd, LOCK_EX) == 0) {
      const std::string self = "/proc/self/fd/" + std::to_string(fd);
      if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return fd;
    }
    const int e = errno;
    close(fd);
    errno = e;
    if (errno == EEXIST) return -1;
  }
  // Without unnamed files the lock follows the name at once.
  fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) flock(fd, LOCK_EX);
  return fd;
}

}  // namespace

DWORD VerInstallFileA(DWORD flags, LPCSTR src_name, LPCSTR dest_name, LPCSTR src_dir,
                      LPCSTR dest_dir, LPCSTR /*cur_dir*/, LPSTR tmp_file, PUINT tmp_len) {
  using w32::version::install_failure_bits;
  if (!src_name || !dest_name || !dest_dir) return VIF_CANNOTREADSRC;
  fs::path src, dest_folder;
  std::string src_path = join(src_dir, src_name);
  if (!w32::path::to_host(src_path, src)) return VIF_CANNOTREADSRC;
  {
    int fd = open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return VIF_CANNOTREADSRC;
    struct stat st {};
    bool dir = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    close(fd);
    if (dir) return VIF_CANNOTREADSRC;
    // A name ending in "_" says the file is compressed, and no compressed file is empty.
    const std::string name = src_name;
    if (S_ISREG(st.st_mode) && st.st_size == 0 && !name.empty() && name.back() == '_')
      return VIF_CANNOTREADSRC;
  }
  std::error_code ec;
  if (!w32::path::to_host(dest_dir, dest_folder) || !fs::is_directory(dest_folder, ec))
    return VIF_CANNOTCREATE;
  fs::path target;
  if (!w32::path::to_host(join(dest_dir, dest_name), target)) return VIF_CANNOTCREATE;

  struct stat tst {};
  bool exists = stat(target.c_str(), &tst) == 0;
  if (exists) {
    if (S_ISDIR(tst.st_mode)) return VIF_CANNOTCREATE;
    if (busy(target)) return install_failure_bits(ETXTBSY);
    if (w32::kernel::is_read_only(tst)) return VIF_ACCESSVIOLATION | VIF_WRITEPROT;
  }

  // The temporary file the platform names VIFxxxx.TMP.
  remove_dead_temporaries(dest_folder);
  std::string temp_name;
  fs::path temp;
  int lock = -1;
  for (unsigned i = 0; i < 0x10000; ++i) {
    char n[16];
    std::snprintf(n, sizeof n, "VIF%04X.TMP", (static_cast<unsigned>(getpid()) + i) & 0xFFFF);
    fs::path candidate = dest_folder / n;
    lock = create_locked(dest_folder, candidate);
    if (lock >= 0) {
      temp = candidate;
      temp_name = n;
      break;
    }
    if (errno != EEXIST) return install_failure_bits(errno);
  }
  if (temp.empty()) return VIF_CANNOTCREATE;
  struct Unlock {
    int& fd;
    ~Unlock() {
      if (fd >= 0) close(fd);
    }
  } unlock{lock};

  int err = w32::version::expand_file(src, temp);
  if (err) {
    fs::remove(temp, ec);
    // A source that opened but cannot be expanded is unreadable as a distribution file.
    if (err == EINVAL) return VIF_CANNOTREADSRC;
    return install_failure_bits(err);
  }
  if (exists && !(flags & VIFF_FORCEINSTALL)) {
    // Without the force flag the existing file stays; the caller gets the temporary copy.
    give_temp_name(temp_name, tmp_file, tmp_len);
    keep_lock(lock);
    lock = -1;
    return VIF_TEMPFILE | VIF_MISMATCH;
  }
  if (rename(temp.c_str(), target.c_str()) != 0) {
    int e = errno;
    fs::remove(temp, ec);
    return install_failure_bits(e) | VIF_CANNOTRENAME;
  }
  if (tmp_len) *tmp_len = 0;
  return 0;
}
