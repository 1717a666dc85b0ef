/*
 * A real small disk for a test: a tmpfs of a given size mounted over a folder of the test's
 * machine (made if missing), so that writes there fail with ENOSPC once it is full, through
 * every path of the code, as on a real full disk. The mount goes with the object.
 *
 * Mounting needs the right to mount (root, or CAP_SYS_ADMIN); without it mounted() is false
 * and why_not() says why, and the test skips itself with that reason.
 */
#ifndef W32TEST_TMPFS_DISK_H
#define W32TEST_TMPFS_DISK_H

#include <cstdint>
#include <filesystem>
#include <string>

namespace w32test {

class TmpfsDisk {
 public:
  TmpfsDisk(const std::filesystem::path& folder, uint64_t bytes);
  ~TmpfsDisk();
  TmpfsDisk(const TmpfsDisk&) = delete;
  TmpfsDisk& operator=(const TmpfsDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why_not() const { return why_not_; }

  // Bytes the disk still takes.
  uint64_t free_bytes() const;
  // Fills the disk with a file of its own (".filler") until at most `bytes` stay free
  // (the disk counts in pages); false when that cannot be done.
  bool leave_free(uint64_t bytes);
  // Removes the filler again.
  void make_room();

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string why_not_;
};

}  // namespace w32test

#endif
