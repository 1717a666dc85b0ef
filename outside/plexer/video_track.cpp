/*
 * Reading videnc's information stream: the stream header, then one record per picture.
 */
#include "video_track.h"

#include <cstring>

#include "videnc/videnc.h"

namespace plexer {

namespace {

// Far above any picture the encoder makes at the sizes MPEG-1 allows; a record claiming more
// is damage, not data.
constexpr uint32_t kMaxPictureBytes = 8u << 20;

struct Rate {
  int num, den;
};
constexpr Rate kPictureRates[9] = {{0, 0},  {24000, 1001}, {24, 1},       {25, 1}, {30000, 1001},
                                   {30, 1}, {50, 1},       {60000, 1001}, {60, 1}};

uint32_t le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

bool VideoTrack::read_header() {
  uint8_t h[sizeof(VidencStreamInfo)];
  if (!info_.read(h, sizeof h) || le32(h) != VIDENC_INFO_MAGIC ||
      le32(h + 4) != sizeof(VidencStreamInfo) || le32(h + 8) != sizeof(VidencPictureInfo)) {
    finish();
    return false;
  }
  const uint32_t code = le32(h + 20);
  if (code < 1 || code > 8 || le32(h + 12) == 0 || le32(h + 16) == 0) {
    finish();
    return false;
  }
  format_.width = int(le32(h + 12));
  format_.height = int(le32(h + 16));
  format_.rate_num = kPictureRates[code].num;
  format_.rate_den = kPictureRates[code].den;
  format_.bit_rate = int(le32(h + 24));
  format_.vbv_bits = int(le32(h + 28));
  return true;
}

bool VideoTrack::hand_out(AccessUnit& out) {
  out = std::move(*held_);
  held_.reset();
  last_pts_ = out.pts;
  return true;
}

bool VideoTrack::next(AccessUnit& out, bool block) {
  while (!ended_) {
    uint8_t r[sizeof(VidencPictureInfo)];
    bool got = block ? info_.wait_read(r, sizeof r) : info_.try_read(r, sizeof r);
    if (!got) {
      if (!info_.ended()) return false;  // nothing yet
      // The records have ended: the held picture was the last one.
      finish();
      return held_ ? hand_out(out) : false;
    }
    const uint32_t size = le32(r);
    const uint32_t type = le32(r + 4);
    AccessUnit unit;
    unit.pts = int64_t(uint64_t(le32(r + 8)) | uint64_t(le32(r + 12)) << 32);
    unit.key = type == VIDENC_PICTURE_I;
    // The encoder queues a picture's bytes before its record, so they are all there.
    if (size > kMaxPictureBytes) {
      finish();
      return held_ ? hand_out(out) : false;
    }
    unit.data.resize(size);
    if (!stream_.read(unit.data.data(), int(size))) {
      finish();
      return held_ ? hand_out(out) : false;
    }
    if (type == VIDENC_SEQUENCE_END) {
      if (!held_) continue;  // an end code with no picture to end
      held_->data.insert(held_->data.end(), unit.data.begin(), unit.data.end());
      return hand_out(out);
    }
    if (held_) {
      AccessUnit ready = std::move(*held_);
      held_ = std::move(unit);
      out = std::move(ready);
      last_pts_ = out.pts;
      return true;
    }
    held_ = std::move(unit);
  }
  return false;
}

}  // namespace plexer
