/*
 * A small tmpfs disk for a test; see w32test/small_disk.h.
 */
#include "w32test/small_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace w32test {

SmallDisk::SmallDisk(const std::filesystem::path& folder, uint64_t bytes) : folder_(folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
  if (mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
    mounted_ = true;
  } else {
    why_not_ = std::string("cannot mount a small tmpfs disk here (") + std::strerror(errno) +
               "); the test needs the right to mount";
  }
}

SmallDisk::~SmallDisk() {
  if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
}

uint64_t SmallDisk::free_bytes() const {
  struct statvfs s {};
  if (statvfs(folder_.c_str(), &s) != 0) return 0;
  return uint64_t(s.f_bavail) * s.f_frsize;
}

void SmallDisk::fill_leaving(uint64_t left) const {
  const uint64_t free_now = free_bytes();
  if (free_now <= left) return;
  int fd = ::open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  std::vector<char> block(64 * 1024, 'f');
  uint64_t todo = free_now - left;
  while (todo > 0) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(todo, block.size()));
    ssize_t w = ::write(fd, block.data(), n);
    if (w <= 0) break;
    todo -= static_cast<uint64_t>(w);
  }
  ::close(fd);
}

}  // namespace w32test
