/*
 * A nearly full disk for a test: while a FullDisk lives, the files under one host folder (a
 * machine's drive) can take only `free_bytes` more; writes beyond that fail with ENOSPC as on a
 * real small file system, and the folder counts as a file system of its own (nothing is linked
 * or renamed into it from outside). The stand-in lives in the library w32test_full_disk, which
 * the test program links; a child program gets it with LD_PRELOAD of that library and the
 * folder and the free bytes in W32TEST_FULL_DISK_FOLDER and W32TEST_FULL_DISK_FREE.
 *
 * It works wherever the tests run; w32test/small_disk.h mounts a real tmpfs instead where the
 * test may mount one.
 */
#ifndef W32TEST_FULL_DISK_H
#define W32TEST_FULL_DISK_H

#include <filesystem>
#include <string>
#include <vector>

extern "C" {
void w32test_full_disk_arm(const char* folder, unsigned long long free);
void w32test_full_disk_disarm();
unsigned long long w32test_full_disk_free();
}

namespace w32test {

class FullDisk {
 public:
  FullDisk(const std::filesystem::path& folder, unsigned long long free_bytes) {
    w32test_full_disk_arm(std::filesystem::weakly_canonical(folder).c_str(), free_bytes);
  }
  ~FullDisk() { w32test_full_disk_disarm(); }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  unsigned long long free_bytes() const { return w32test_full_disk_free(); }
};

}  // namespace w32test

#endif
