/*
 * The small disk of a test; see w32test/tmpfs_disk.h.
 */
#include "w32test/tmpfs_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace w32test {

namespace {

constexpr const char* kFiller = ".filler";

}  // namespace

TmpfsDisk::TmpfsDisk(const std::filesystem::path& folder, uint64_t bytes) : folder_(folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
    mounted_ = true;
  } else {
    // errno still belongs to the failed mount, as nothing else has run since.
    why_not_ = std::string("cannot mount a small tmpfs disk here (") + std::strerror(errno) +
               "): this test needs the right to mount";
  }
}

TmpfsDisk::~TmpfsDisk() {
  // Lazily: a file the program still holds open must not keep the disk mounted.
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

uint64_t TmpfsDisk::free_bytes() const {
  struct statvfs st {};
  // A failed query also gives 0, so callers cannot tell it from a full disk.
  if (::statvfs(folder_.c_str(), &st) != 0) return 0;
  return static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
}

// Grows the filler until at most `bytes` are free. It only takes space: if less is free already,
// it writes nothing and returns true.
bool TmpfsDisk::leave_free(uint64_t bytes) {
  if (!mounted_) return false;
  const int fd = ::open((folder_ / kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return false;
  std::vector<char> page(4096, 'f');
  bool ok = true;
  // Free space is measured again on each pass, since it shrinks by whole pages. With 4096-byte
  // pages, 12288 free and bytes = 5000, it writes 4096, then 3192, and ends with 4096 free.
  while (ok && free_bytes() > bytes) {
    const uint64_t over = free_bytes() - bytes;
    const size_t n = over < page.size() ? static_cast<size_t>(over) : page.size();
    // A short write counts as failure and ends the loop.
    ok = ::write(fd, page.data(), n) == static_cast<ssize_t>(n);
  }
  ::close(fd);
  return ok && free_bytes() <= bytes;
}

void TmpfsDisk::make_room() {
  std::error_code ec;
  // A filler that was never written is no error.
  std::filesystem::remove(folder_ / kFiller, ec);
}

}  // namespace w32test
