/*
 * A small disk that fills up, for tests: while armed, the files under one host folder can take
 * only so many more bytes; a write beyond that writes what fits and then fails with ENOSPC, as
 * on a real full file system. The folder also behaves as a file system of its own: a file
 * linked or renamed into it from outside fails with EXDEV, so callers copy, as they must onto
 * another disk.
 *
 * It stands between the program and the C library's write calls: linked into a test program
 * (its symbols come before the C library's) or loaded with LD_PRELOAD into a child, where
 * W32TEST_FULL_DISK_FOLDER and W32TEST_FULL_DISK_FREE arm it. Unarmed, every call goes straight
 * through. A file of the folder that is removed, or replaced by a rename, gives its bytes back
 * (the last name of a file only), as a file system frees a deleted file's blocks.
 */
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

std::mutex g_mu;
bool g_armed = false;
std::string g_folder;  // with a trailing '/'
uint64_t g_free = 0;

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool under(const std::string& path) {
  return path.compare(0, g_folder.size(), g_folder) == 0 || path + "/" == g_folder;
}

// Whether fd is a regular file inside the folder. Caller holds g_mu.
bool watched_fd(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  char link[64], path[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return false;
  path[n] = 0;
  return under(path);
}

bool watched_path(int dirfd, const char* p) {
  if (!p) return false;
  std::string full;
  if (p[0] == '/') {
    full = p;
  } else {
    char base[PATH_MAX];
    if (dirfd == AT_FDCWD) {
      if (!getcwd(base, sizeof base)) return false;
    } else {
      char link[64];
      std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
      ssize_t n = readlink(link, base, sizeof base - 1);
      if (n <= 0) return false;
      base[n] = 0;
    }
    full = std::string(base) + "/" + p;
  }
  return under(full);
}

// How many of n bytes may go to fd now; SIZE_MAX when fd is not on the small disk.
size_t admit(int fd, size_t n) {
  std::lock_guard<std::mutex> g(g_mu);
  if (!g_armed || !watched_fd(fd)) return SIZE_MAX;
  return n < g_free ? n : static_cast<size_t>(g_free);
}

void charge(ssize_t written) {
  if (written <= 0) return;
  std::lock_guard<std::mutex> g(g_mu);
  g_free -= static_cast<uint64_t>(written) < g_free ? static_cast<uint64_t>(written) : g_free;
}

// The bytes a name of the small disk frees when it goes: its size when it is the file's last
// name. Caller holds g_mu.
uint64_t freed_by(int dirfd, const char* p) {
  struct stat st {};
  if (!g_armed || !watched_path(dirfd, p) || fstatat(dirfd, p, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(st.st_mode) || st.st_nlink != 1)
    return 0;
  return static_cast<uint64_t>(st.st_size);
}

// Runs a call that removes or replaces a name, giving back what it freed when it succeeds.
template <typename Call>
int freeing(int dirfd, const char* p, Call call) {
  uint64_t bytes = 0;
  {
    std::lock_guard<std::mutex> g(g_mu);
    bytes = freed_by(dirfd, p);
  }
  int r = call();
  if (r == 0 && bytes) {
    std::lock_guard<std::mutex> g(g_mu);
    g_free += bytes;
  }
  return r;
}

bool crosses_in(int olddirfd, const char* from, int newdirfd, const char* to) {
  std::lock_guard<std::mutex> g(g_mu);
  return g_armed && watched_path(newdirfd, to) && !watched_path(olddirfd, from);
}

// The common shape of a write: what fits goes, the rest fails with ENOSPC.
template <typename Call>
ssize_t limited(int fd, size_t n, Call call) {
  size_t allowed = admit(fd, n);
  if (allowed == SIZE_MAX) return call(n);
  if (allowed == 0 && n > 0) {
    errno = ENOSPC;
    return -1;
  }
  ssize_t r = call(allowed);
  charge(r);
  return r;
}

struct FromEnvironment {
  FromEnvironment() {
    const char* folder = std::getenv("W32TEST_FULL_DISK_FOLDER");
    const char* free = std::getenv("W32TEST_FULL_DISK_FREE");
    if (folder && *folder && free) {
      g_folder = std::string(folder) + "/";
      g_free = std::strtoull(free, nullptr, 10);
      g_armed = true;
    }
  }
} g_from_environment;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void w32test_full_disk_arm(const char* folder,
                                                                  unsigned long long free) {
  std::lock_guard<std::mutex> g(g_mu);
  g_folder = std::string(folder) + "/";
  g_free = free;
  g_armed = true;
}

__attribute__((visibility("default"))) void w32test_full_disk_disarm() {
  std::lock_guard<std::mutex> g(g_mu);
  g_armed = false;
}

__attribute__((visibility("default"))) unsigned long long w32test_full_disk_free() {
  std::lock_guard<std::mutex> g(g_mu);
  return g_free;
}

ssize_t write(int fd, const void* buf, size_t n) {
  static auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
  return limited(fd, n, [&](size_t k) { return next(fd, buf, k); });
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  static auto next = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  return limited(fd, n, [&](size_t k) { return next(fd, buf, k, at); });
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
  static auto next = real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  return limited(fd, n, [&](size_t k) { return next(fd, buf, k, at); });
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
  static auto next = real<ssize_t (*)(int, const struct iovec*, int)>("writev");
  size_t n = 0;
  for (int i = 0; i < count; ++i) n += iov[i].iov_len;
  size_t allowed = admit(fd, n);
  if (allowed == SIZE_MAX) return next(fd, iov, count);
  if (allowed == 0 && n > 0) {
    errno = ENOSPC;
    return -1;
  }
  // What fits, buffer by buffer.
  ssize_t done = 0;
  for (int i = 0; i < count && static_cast<size_t>(done) < allowed; ++i) {
    size_t k = iov[i].iov_len;
    if (k > allowed - static_cast<size_t>(done)) k = allowed - static_cast<size_t>(done);
    static auto one = real<ssize_t (*)(int, const void*, size_t)>("write");
    ssize_t r = one(fd, iov[i].iov_base, k);
    if (r < 0) return done ? done : r;
    done += r;
    if (static_cast<size_t>(r) < k) break;
  }
  charge(done);
  return done;
}

ssize_t sendfile(int out, int in, off_t* offset, size_t n) {
  static auto next = real<ssize_t (*)(int, int, off_t*, size_t)>("sendfile");
  return limited(out, n, [&](size_t k) { return next(out, in, offset, k); });
}

ssize_t sendfile64(int out, int in, off64_t* offset, size_t n) {
  static auto next = real<ssize_t (*)(int, int, off64_t*, size_t)>("sendfile64");
  return limited(out, n, [&](size_t k) { return next(out, in, offset, k); });
}

ssize_t copy_file_range(int in, off64_t* in_at, int out, off64_t* out_at, size_t n,
                        unsigned int flags) {
  static auto next =
      real<ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned int)>("copy_file_range");
  return limited(out, n, [&](size_t k) { return next(in, in_at, out, out_at, k, flags); });
}

int fallocate(int fd, int mode, off_t at, off_t n) {
  static auto next = real<int (*)(int, int, off_t, off_t)>("fallocate");
  size_t allowed = admit(fd, static_cast<size_t>(n));
  if (allowed != SIZE_MAX && allowed < static_cast<size_t>(n)) {
    errno = ENOSPC;
    return -1;
  }
  return next(fd, mode, at, n);
}

int posix_fallocate(int fd, off_t at, off_t n) {
  static auto next = real<int (*)(int, off_t, off_t)>("posix_fallocate");
  size_t allowed = admit(fd, static_cast<size_t>(n));
  if (allowed != SIZE_MAX && allowed < static_cast<size_t>(n)) return ENOSPC;
  return next(fd, at, n);
}

int rename(const char* from, const char* to) {
  static auto next = real<int (*)(const char*, const char*)>("rename");
  if (crosses_in(AT_FDCWD, from, AT_FDCWD, to)) {
    errno = EXDEV;
    return -1;
  }
  return freeing(AT_FDCWD, to, [&] { return next(from, to); });
}

int renameat(int fromdir, const char* from, int todir, const char* to) {
  static auto next = real<int (*)(int, const char*, int, const char*)>("renameat");
  if (crosses_in(fromdir, from, todir, to)) {
    errno = EXDEV;
    return -1;
  }
  return freeing(todir, to, [&] { return next(fromdir, from, todir, to); });
}

int renameat2(int fromdir, const char* from, int todir, const char* to, unsigned int flags) {
  static auto next = real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  if (crosses_in(fromdir, from, todir, to)) {
    errno = EXDEV;
    return -1;
  }
  return freeing(todir, to, [&] { return next(fromdir, from, todir, to, flags); });
}

int link(const char* from, const char* to) {
  static auto next = real<int (*)(const char*, const char*)>("link");
  if (crosses_in(AT_FDCWD, from, AT_FDCWD, to)) {
    errno = EXDEV;
    return -1;
  }
  return next(from, to);
}

int linkat(int fromdir, const char* from, int todir, const char* to, int flags) {
  static auto next = real<int (*)(int, const char*, int, const char*, int)>("linkat");
  // A file of the small disk itself (an unnamed one getting its name) is no crossing.
  if (std::strncmp(from, "/proc/self/fd/", 14) != 0 && crosses_in(fromdir, from, todir, to)) {
    errno = EXDEV;
    return -1;
  }
  return next(fromdir, from, todir, to, flags);
}

int unlink(const char* p) {
  static auto next = real<int (*)(const char*)>("unlink");
  return freeing(AT_FDCWD, p, [&] { return next(p); });
}

int unlinkat(int dirfd, const char* p, int flags) {
  static auto next = real<int (*)(int, const char*, int)>("unlinkat");
  return freeing(dirfd, p, [&] { return next(dirfd, p, flags); });
}

int remove(const char* p) {
  static auto next = real<int (*)(const char*)>("remove");
  return freeing(AT_FDCWD, p, [&] { return next(p); });
}

}  // extern "C"
