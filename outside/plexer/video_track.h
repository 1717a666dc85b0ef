/*
 * The video track: videnc's coded pictures, cut and timed by its picture records.
 *
 * The sequence end code comes as a record of its own after the last picture; it belongs to
 * that picture's access unit, so each picture is held back until the next record shows
 * whether the end code follows.
 */
#ifndef PLEXER_VIDEO_TRACK_H
#define PLEXER_VIDEO_TRACK_H

#include <optional>

#include "track.h"

namespace plexer {

struct VideoFormat {
  int width = 0;
  int height = 0;
  int rate_num = 0;  // pictures ...
  int rate_den = 0;  // ... per this many seconds
  int bit_rate = 0;  // bits per second
  int vbv_bits = 0;
};

class VideoTrack : public Track {
 public:
  using Track::Track;
  bool read_header() override;
  bool poll(AccessUnit& out) override { return next(out, false); }
  bool wait(AccessUnit& out) override { return next(out, true); }
  const VideoFormat& format() const { return format_; }

 private:
  bool next(AccessUnit& out, bool block);
  bool hand_out(AccessUnit& out);

  VideoFormat format_;
  std::optional<AccessUnit> held_;
};

}  // namespace plexer

#endif
