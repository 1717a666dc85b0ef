/*
 * Exact and draining reads over fifokit's FifoRead.
 */
#include "fifo_reader.h"

#include <vector>

namespace plexer {

bool FifoReader::read(void* dest, int n) {
  if (ended_) return false;
  if (n <= 0) return true;
  if (FifoRead(fifo_, static_cast<BYTE*>(dest), n) == n) return true;
  ended_ = true;
  return false;
}

bool FifoReader::wait_read(void* dest, int n) {
  // A producer that writes less often than this has gone quiet, or has ended the stream.
  constexpr DWORD kQuietMs = 100;
  // The event is set by every write and by the end of the stream. A wake-up that brought no
  // bytes is the end (or a signal an earlier read already used): FifoRead tells which.
  int held = available();
  while (!ended_ && held < n) {
    if (WaitForSingleObject(fifo_->dataEvent, kQuietMs) != WAIT_OBJECT_0) break;
    int now = available();
    if (now == held) break;
    held = now;
  }
  return read(dest, n);
}

void FifoReader::drain() {
  std::vector<BYTE> sink(65536);
  while (!ended_) {
    if (FifoRead(fifo_, sink.data(), static_cast<int>(sink.size())) < static_cast<int>(sink.size()))
      ended_ = true;
  }
}

}  // namespace plexer
