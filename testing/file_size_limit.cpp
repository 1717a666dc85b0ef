/*
 * The file-size limit of a test; see w32test/file_size_limit.h.
 */
#include "w32test/file_size_limit.h"

namespace w32test {

// Lowers the soft file-size limit and ignores SIGXFSZ, so that an oversized write fails with EFBIG
// instead of killing the process; lift() puts both back, once.
FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &before_);
  getrlimit(RLIMIT_FSIZE, &old_);
  rlimit small = old_;
  small.rlim_cur = bytes;
  active_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
}

void FileSizeLimit::lift() {
  if (!active_) return;
  setrlimit(RLIMIT_FSIZE, &old_);
  sigaction(SIGXFSZ, &before_, nullptr);
  active_ = false;
}

}  // namespace w32test
