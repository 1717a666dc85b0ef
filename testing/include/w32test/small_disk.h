/*
 * A real, small disk for a test: a tmpfs of a given size mounted on a folder (for example a
 * folder of the test machine's drive C:), so that writes there fail with ENOSPC as on a full
 * disk, by the same path through the kernel and the libraries as in use. Unlike a file-size
 * limit it also makes free-space checks (statvfs) see the disk fill.
 *
 * Mounting needs the right to mount (root, or a user namespace allowing it); where that is
 * missing the object says why and the test skips. The mount goes with the object (lazily, so
 * files still open do not keep it).
 */
#ifndef W32TEST_SMALL_DISK_H
#define W32TEST_SMALL_DISK_H

#include <cstdint>
#include <filesystem>
#include <string>

namespace w32test {

class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& folder, uint64_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  // Why the disk could not be mounted (empty when it is).
  const std::string& why_not() const { return why_not_; }
  uint64_t free_bytes() const;
  // Writes a filler file so that about `left` bytes stay free.
  void fill_leaving(uint64_t left) const;

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string why_not_;
};

}  // namespace w32test

#endif
