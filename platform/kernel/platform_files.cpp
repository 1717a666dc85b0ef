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
 * is running keeps the file it mapped.
 */
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "w32/machine.h"

namespace fs = std::filesystem;

namespace {

fs::path own_library() {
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

bool place(const fs::path& from, const fs::path& to) {
  if (up_to_date(from, to)) return true;
  fs::path temp = to;
  temp += ".tmp" + std::to_string(getpid());
  std::error_code ec;
  fs::remove(temp, ec);
  if (link(from.c_str(), temp.c_str()) != 0) {
    if (!fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec)) return false;
    chmod(temp.c_str(), 0755);
  }
  fs::rename(temp, to, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

}  // namespace

namespace w32::machine {

fs::path platform_folder() {
  fs::path lib = own_library();
  fs::path folder;
  if (lib.empty() || !w32::path::to_host(system_directory(), folder)) return {};
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!place(lib, folder / "libw32.so")) return {};
  fs::path launcher = lib.parent_path() / "w32run";
  if (fs::is_regular_file(launcher, ec)) place(launcher, folder / "w32run");
  return folder;
}

}  // namespace w32::machine
