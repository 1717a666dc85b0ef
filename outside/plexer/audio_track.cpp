/*
 * Reading the audio information stream and cutting the Layer II stream into frames.
 */
#include "audio_track.h"

namespace plexer {

namespace {

constexpr int kHeaderBytes = 60;
constexpr int kEntryBytes = 12;
// The largest Layer II frame: 384 kbit/s at 32 kHz, padded.
constexpr int kMaxFrameBytes = 1729;

constexpr int kLayerIIKbps[15] = {0,   32,  48,  56,  64,  80,  96, 112,
                                  128, 160, 192, 224, 256, 320, 384};
constexpr int kSampleRates[3] = {44100, 48000, 32000};

int32_t le32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                 uint32_t(p[3]) << 24);
}

}  // namespace

bool AudioTrack::read_header() {
  uint8_t h[kHeaderBytes];
  if (!info_.read(h, sizeof h)) {
    finish();
    return false;
  }
  const int layer_code = le32(h + 24);
  const int bitrate_index = le32(h + 32);
  const int sampling = le32(h + 36);
  const int mode = le32(h + 40);
  // Only Layer II (coded as 2) at a table rate is a stream we can announce.
  if (layer_code != 2 || bitrate_index < 1 || bitrate_index > 14 || sampling < 0 || sampling > 2 ||
      mode < 0 || mode > 3) {
    finish();
    return false;
  }
  format_.sample_rate = kSampleRates[sampling];
  format_.channels = mode == 3 ? 1 : 2;
  format_.bit_rate = kLayerIIKbps[bitrate_index] * 1000;
  // Entry 0 comes with the header and times the first frame.
  int size;
  if (!read_entry(true, size, frame_time_)) {
    finish();
    return false;
  }
  return true;
}

bool AudioTrack::read_entry(bool block, int& size, int64_t& time) {
  uint8_t e[kEntryBytes];
  if (!(block ? info_.wait_read(e, sizeof e) : info_.try_read(e, sizeof e))) return false;
  size = le32(e);
  // The time word wraps at 2^32 - 1, with word 1 saying so.
  time = int64_t(uint32_t(le32(e + 8))) + (le32(e + 4) ? int64_t(4294967295u) : 0);
  return true;
}

bool AudioTrack::next(AccessUnit& out, bool block) {
  while (!ended_) {
    if (pending_size_ < 0) {
      int size;
      if (!read_entry(block, size, following_time_)) {
        if (info_.ended()) finish();
        return false;
      }
      if (size <= 0 || size > kMaxFrameBytes) {
        // A size no Layer II frame has: the pairing of entries and bytes is lost for good.
        finish();
        return false;
      }
      pending_size_ = size;
    }
    if (!block && stream_.available() < pending_size_) return false;
    AccessUnit unit;
    unit.data.resize(size_t(pending_size_));
    const bool whole = stream_.wait_read(unit.data.data(), pending_size_);
    unit.pts = frame_time_;
    unit.key = true;
    frame_time_ = following_time_;
    pending_size_ = -1;
    if (!whole) continue;  // the frame announced at close: its bytes never come
    if (unit.data[0] != 0xFF || (unit.data[1] & 0xF0) != 0xF0) {
      ++damaged_;
      continue;
    }
    last_pts_ = unit.pts;
    out = std::move(unit);
    return true;
  }
  return false;
}

}  // namespace plexer
