/*
 * One elementary stream as the multiplexer sees it: a FIFO of coded bytes and a FIFO of the
 * records that cut them into access units (pictures, audio frames) and time them.
 *
 * A track hands out whole access units with their presentation time on the 90 kHz clock.
 * poll never waits, so the multiplexer can take what both tracks have ready; wait blocks on
 * the one track the stream is waiting for.
 */
#ifndef PLEXER_TRACK_H
#define PLEXER_TRACK_H

#include <cstdint>
#include <vector>

#include "fifo_reader.h"

namespace plexer {

struct AccessUnit {
  int64_t pts = 0;  // 90 kHz
  bool key = false;
  std::vector<uint8_t> data;
};

class Track {
 public:
  Track(Fifo* stream, Fifo* info) : stream_(stream), info_(info) {}
  virtual ~Track() = default;
  Track(const Track&) = delete;
  Track& operator=(const Track&) = delete;

  // Reads the track's header, waiting for it. False when the producer ended the track without
  // one (or with one that does not describe this kind of stream); the track is then drained.
  virtual bool read_header() = 0;
  // The next access unit, if it can be had without waiting.
  virtual bool poll(AccessUnit& out) = 0;
  // The next access unit, waiting for it; false once the track has ended and been drained.
  virtual bool wait(AccessUnit& out) = 0;

  bool ended() const { return ended_; }
  // Presentation time of the last unit handed out (-1 before the first).
  int64_t last_pts() const { return last_pts_; }

 protected:
  // Reads both FIFOs to their end, so that the producer is never left blocked on them.
  void finish() {
    info_.drain();
    stream_.drain();
    ended_ = true;
  }

  FifoReader stream_;
  FifoReader info_;
  bool ended_ = false;
  int64_t last_pts_ = -1;
};

}  // namespace plexer

#endif
