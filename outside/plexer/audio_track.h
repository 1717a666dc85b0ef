/*
 * The audio track: Layer II frames, cut and timed by the audio encoder's information stream.
 *
 * That stream is a 60-byte header and 12-byte entries: entry 0 comes with the header, entry
 * k + 1 after frame k has been coded. Entry k gives the presentation time of frame k, and
 * entry k + 1 the size of frame k (the size in an entry is that of the frame coded last before
 * it). The final entry, written at close, announces a frame that was never coded; its bytes
 * never come and it is dropped. The coded bytes arrive in whole 32-bit words, so the last
 * bytes of a frame may wait in the encoder until its next call.
 */
#ifndef PLEXER_AUDIO_TRACK_H
#define PLEXER_AUDIO_TRACK_H

#include "track.h"

namespace plexer {

struct AudioFormat {
  int sample_rate = 0;
  int channels = 0;
  int bit_rate = 0;  // bits per second
};

class AudioTrack : public Track {
 public:
  using Track::Track;
  bool read_header() override;
  bool poll(AccessUnit& out) override { return next(out, false); }
  bool wait(AccessUnit& out) override { return next(out, true); }
  const AudioFormat& format() const { return format_; }
  // Frames whose bytes did not start with a frame header (dropped).
  int damaged_frames() const { return damaged_; }

 private:
  bool next(AccessUnit& out, bool block);
  bool read_entry(bool block, int& size, int64_t& time);

  AudioFormat format_;
  int64_t frame_time_ = 0;  // of the frame whose size is awaited
  int pending_size_ = -1;   // size of that frame once its entry is read
  int64_t following_time_ = 0;
  int damaged_ = 0;
};

}  // namespace plexer

#endif
