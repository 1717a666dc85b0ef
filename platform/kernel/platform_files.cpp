/*
 * The platform's own files inside the machine. A program installed into the machine is started
 * from the host (a desktop entry) or by another program of the machine; either way it needs the
 * platform library, which lives in the machine's system folder as the platform's libraries do
 * on the real system, never in the build tree the installing program came from. The launcher
 * that desktop entries run lives beside it.
 *
 * Both are taken from the folder of this process's own platform library and refreshed when
 * that one is newer. A hard link costs nothing when both sit on one file system; otherwise the
 * file is copied. Either way it is put in place by a rename, so a program of the machine that
 * is running keeps the file it mapped. A copy that fails (a full disk) leaves no temporary
 * file, and the caller hears of it: a program whose platform is missing would not start.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

#include "kernel/host_files.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/static_platform.h"

namespace fs = std::filesystem;

namespace {

// Named by a static constructor of the program, perhaps before this file's own ran.
fs::path& named_library() {
  static fs::path file;
  return file;
}

fs::path own_library() {
  if (!named_library().empty()) return named_library();
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&w32::machine::platform_folder), &info) || !info.dli_fname)
    return {};
  std::error_code ec;
  fs::path p = fs::canonical(info.dli_fname, ec);
  return ec ? fs::path() : p;
}

bool up_to_date(const fs::path& from, const fs::path& to) {
  struct stat a {
  }, b{};
  if (stat(from.c_str(), &a) != 0 || stat(to.c_str(), &b) != 0) return false;
  if (a.st_dev == b.st_dev && a.st_ino == b.st_ino) return true;
  return a.st_size == b.st_size && a.st_mtim.tv_sec <= b.st_mtim.tv_sec;
}

// Copies a file's bytes: 0 or the errno of the first failure. (The standard library's copy
// reports a full disk as a mere input/output error.)
int copy_bytes(const fs::path& from, const fs::path& to) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
  if (out < 0) {
    const int err = errno;
    close(in);
    return err;
  }
  int err = 0;
  char buf[1 << 16];
  while (!err) {
    ssize_t n = read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    for (ssize_t done = 0; done < n && !err;) {
      ssize_t w = write(out, buf + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0)
        err = w < 0 ? errno : ENOSPC;
      else
        done += w;
    }
  }
  close(in);
  if (close(out) != 0 && !err) err = errno;
  return err;
}

// 0 or the errno of what failed; a failed copy leaves no temporary file.
int place(const fs::path& from, const fs::path& to) {
  if (up_to_date(from, to)) return 0;
  fs::path temp = to;
  temp += ".tmp" + std::to_string(getpid());
  std::error_code ec;
  fs::remove(temp, ec);
  if (link(from.c_str(), temp.c_str()) != 0) {
    if (int err = copy_bytes(from, temp)) {
      fs::remove(temp, ec);
      return err;
    }
    chmod(temp.c_str(), 0755);
  }
  fs::rename(temp, to, ec);
  if (ec) {
    const int err = ec.value();
    fs::remove(temp, ec);
    return err;
  }
  return 0;
}

}  // namespace

namespace w32::machine {

void set_platform_library(const fs::path& file) {
  named_library() = file;
}

fs::path platform_folder() {
  fs::path lib = own_library();
  fs::path folder;
  if (lib.empty() || !w32::path::to_host(system_directory(), folder)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return {};
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    w32::kernel::set_error_for(ec.value(), folder);
    return {};
  }
  if (int err = place(lib, folder / "libw32.so")) {
    w32::kernel::set_error_for(err, folder / "libw32.so");
    return {};
  }
  fs::path launcher = lib.parent_path() / "w32run";
  if (fs::is_regular_file(launcher, ec)) {
    if (int err = place(launcher, folder / "w32run")) {
      w32::kernel::set_error_for(err, folder / "w32run");
      return {};
    }
  }
  return folder;
}

}  // namespace w32::machine
