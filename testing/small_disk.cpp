/*
 * A tmpfs of the test's own; see w32test/small_disk.h.
 */
#include "w32test/small_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace fs = std::filesystem;

namespace w32test {

SmallDisk::SmallDisk(const fs::path& folder, size_t bytes) : folder_(folder) {
  // An error here is dropped: without the folder the mount below fails, and why_ takes its reason
  // from that.
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
    mounted_ = true;
  } else {
    why_ =
        "a small disk cannot be mounted here (mount tmpfs: " + std::string(std::strerror(errno)) +
        "; the test needs root)";
  }
}

SmallDisk::~SmallDisk() {
  // MNT_DETACH lets the unmount succeed even while a file on the disk is still open.
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

// Writes until the disk takes no more, then shortens the filler; false also when writing stopped
// for a reason other than ENOSPC.
bool SmallDisk::fill(size_t left) {
  if (!mounted_) return false;
  const fs::path filler = folder_ / kFillerName;
  int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::vector<char> block(4096, 0);
  // The filler may hold data from an earlier call, and the cut below needs its whole length.
  off_t size = ::lseek(fd, 0, SEEK_END);
  for (;;) {
    ssize_t n = ::write(fd, block.data(), block.size());
    if (n <= 0) break;
    size += n;
  }
  // Read before ftruncate and close, which can change errno.
  const bool full = errno == ENOSPC;
  // Giving back whole pages from the end leaves the room asked for.
  const off_t page = 4096;
  // Rounded up to whole pages: left = 5000 gives 2 pages, so 8192 bytes.
  const off_t back = static_cast<off_t>((left + page - 1) / page) * page;
  const bool cut = ::ftruncate(fd, size > back ? size - back : 0) == 0;
  ::close(fd);
  return full && cut;
}

void SmallDisk::empty() {
  std::error_code ec;
  fs::remove(folder_ / kFillerName, ec);
}

size_t SmallDisk::free_bytes() const {
  struct statvfs s {};
  if (::statvfs(folder_.c_str(), &s) != 0) return 0;
  return static_cast<size_t>(s.f_bavail) * s.f_frsize;
}

}  // namespace w32test
