/*
 * The consumer's side of one FIFO, as the multiplexer needs it: exact reads that either wait
 * for their bytes or tell that the producer has ended the stream, reads that never wait, and
 * draining to the end.
 *
 * A FIFO delivers fewer bytes than asked only once it is flushed and empty, so a short read is
 * the end of the stream; whatever such a read did get is part of nothing and is dropped.
 */
#ifndef PLEXER_FIFO_READER_H
#define PLEXER_FIFO_READER_H

#include "fifokit/fifokit.h"

namespace plexer {

class FifoReader {
 public:
  // A null FIFO reads as one that has already ended.
  explicit FifoReader(Fifo* fifo) : fifo_(fifo), ended_(fifo == nullptr) {}

  bool ended() const { return ended_; }
  int available() const { return ended_ ? 0 : FifoUsed(fifo_); }

  // n bytes into dest, waiting for them while the stream is open; false when it ended first.
  bool read(void* dest, int n);
  // The same, but waiting first on the FIFO's data event (set by every write and by the end
  // of the stream) while the producer keeps writing, which costs a wake-up per write and no
  // polling; FifoRead's own wait is left for a producer that has gone quiet or has ended.
  bool wait_read(void* dest, int n);
  // n bytes only if all of them are held already; false (and nothing read) otherwise.
  bool try_read(void* dest, int n) { return available() >= n && read(dest, n); }
  // Reads and drops everything until the producer ends the stream.
  void drain();

 private:
  Fifo* fifo_;
  bool ended_;
};

}  // namespace plexer

#endif
