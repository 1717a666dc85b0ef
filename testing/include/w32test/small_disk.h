/*
 * A real small disk for a test: a tmpfs of a given size mounted on a folder of the test's own
 * (the test runs as root, as in CI), so writes fail with ENOSPC exactly as on a full disk, by
 * the same path through the code. Where mounting is not allowed the disk is not there and
 * why() says so, for the test to skip with that reason. It is unmounted with its end.
 */
#ifndef W32TEST_SMALL_DISK_H
#define W32TEST_SMALL_DISK_H

#include <cstddef>
#include <filesystem>
#include <string>

namespace w32test {

class SmallDisk {
 public:
  // Mounts a disk of about bytes (whole pages) at folder, which is made if need be.
  SmallDisk(const std::filesystem::path& folder, size_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // The file fill() makes, which a test listing the disk's folder leaves out.
  static constexpr const char* kFillerName = ".small-disk-filler";

  bool ok() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::filesystem::path& folder() const { return folder_; }

  // Fills the disk with a file of its own until no more than about left bytes (rounded up to
  // whole pages) stay free; false if the disk could not be filled.
  bool fill(size_t left = 0);
  // Removes the filling again.
  void empty();
  // The bytes free now.
  size_t free_bytes() const;

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace w32test

#endif
