/*
 * A full disk for a moment: while the object lives, no file of the process can grow past the
 * given size (writes beyond it fail as on a disk without room, and the signal that would end
 * the process is ignored); the limits of before come back with its end.
 */
#ifndef W32TEST_FILE_SIZE_LIMIT_H
#define W32TEST_FILE_SIZE_LIMIT_H

#include <signal.h>
#include <sys/resource.h>

namespace w32test {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit() { lift(); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  // Gives the limits back before the end of the scope.
  void lift();

 private:
  struct sigaction before_ {};
  rlimit old_{};
  bool active_ = false;
};

}  // namespace w32test

#endif
