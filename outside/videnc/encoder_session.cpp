/*
 * The mpeg1video session: configuration, picture loading and the draining of coded pictures
 * into the session's two outputs.
 */
#include "encoder_session.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

#include "avcodec_calls.h"

namespace videnc {

namespace {

// The decoder buffer of MPEG-1's constrained parameters (20 x 16 kbit), which every MPEG-1
// player handles; faster streams get half a second of data, within the header's 10-bit field.
constexpr int kConstrainedVbvBits = 327680;
constexpr int kConstrainedMaxRate = 1856000;
constexpr int kVbvUnitBits = 16384;
constexpr int kVbvMaxBits = 1023 * kVbvUnitBits;

// One I picture per 12 pictures: a player can start within half a second at 23.976.
constexpr int kGopSize = 12;

constexpr unsigned char kSequenceEndCode[4] = {0x00, 0x00, 0x01, 0xB7};

// The encoder takes a reference-counted picture as it is, without copying it into a picture of
// its own, when the rows are laid out as its own pictures are: the width plus an edge of 16
// pixels either side, rounded up to 128 bytes (chroma half that). Other layouts are copied,
// which costs time only, never a different stream.
constexpr int kEncoderEdge = 16;
constexpr int kEncoderRowAlign = 128;

int encoder_luma_stride(int width) {
  return (width + 2 * kEncoderEdge + kEncoderRowAlign - 1) / kEncoderRowAlign * kEncoderRowAlign;
}

int vbv_bits_for(int bitRate) {
  if (bitRate <= kConstrainedMaxRate) return kConstrainedVbvBits;
  int bits = (bitRate / 2 + kVbvUnitBits - 1) / kVbvUnitBits * kVbvUnitBits;
  return std::min(bits, kVbvMaxBits);
}

// The picture_coding_type of the first picture header in a coded picture, 0 if none is found.
uint32_t picture_type_of(const unsigned char* data, int size) {
  for (int i = 0; i + 5 < size; ++i) {
    if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1 && data[i + 3] == 0) {
      return (data[i + 5] >> 3) & 7u;
    }
  }
  return 0;
}

void put_le32(std::vector<unsigned char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// The table for a session's own calls: a session exists only once FFmpeg was loaded.
const Avcodec& loaded_avcodec() {
  return *avcodec();
}

}  // namespace

std::unique_ptr<EncoderSession> EncoderSession::open(const SessionConfig& config) {
  const PictureRate rate = picture_rate(config.pictureRateCode);
  // MPEG-1 codes 12-bit sizes; 4:2:0 needs even ones.
  if (rate.num == 0 || config.width <= 0 || config.height <= 0 || config.width > 4095 ||
      config.height > 4095 || (config.width | config.height) & 1 || config.bitRate <= 0) {
    return nullptr;
  }
  // FFmpeg is loaded here, when the first recording opens its encoder.
  const Avcodec* loaded = avcodec();
  if (loaded == nullptr) return nullptr;
  const Avcodec& av = *loaded;
  const AVCodec* codec = av.avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
  if (codec == nullptr) return nullptr;

  std::unique_ptr<EncoderSession> s(new EncoderSession());
  s->config_ = config;
  s->rate_ = rate;
  s->vbv_bits_ = vbv_bits_for(config.bitRate);
  s->ctx_ = av.avcodec_alloc_context3(codec);
  s->frame_ = av.av_frame_alloc();
  s->packet_ = av.av_packet_alloc();
  if (!s->ctx_ || !s->frame_ || !s->packet_) return nullptr;

  AVCodecContext* c = s->ctx_;
  c->width = config.width;
  c->height = config.height;
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->time_base = AVRational{rate.den, rate.num};
  c->framerate = AVRational{rate.num, rate.den};
  c->gop_size = kGopSize;
  c->max_b_frames = 0;
  // One picture in, one picture out: without low delay the encoder holds a picture back, and
  // it accepts low delay only below strict compliance.
  c->flags |= AV_CODEC_FLAG_LOW_DELAY;
  c->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
  // Constant bit rate, so the sequence header's rate and buffer size are true.
  c->bit_rate = config.bitRate;
  c->rc_max_rate = config.bitRate;
  c->rc_min_rate = config.bitRate;
  c->rc_buffer_size = s->vbv_bits_;
  // The capture thread does the encoding; more threads would only add hand-over cost there.
  c->thread_count = 1;
  // The library reports through its results only: the encoder's remarks (clipped
  // coefficients and the like) are raised far past any level the log prints.
  c->log_level_offset = 2 * AV_LOG_TRACE;
  if (av.avcodec_open2(c, codec, nullptr) < 0) return nullptr;

  s->luma_stride_ = encoder_luma_stride(config.width);
  s->chroma_stride_ = s->luma_stride_ / 2;
  const size_t bytes = static_cast<size_t>(s->luma_stride_) * config.height +
                       2 * static_cast<size_t>(s->chroma_stride_) * (config.height / 2);
  s->pictures_ = av.av_buffer_pool_init(bytes, av.av_buffer_allocz);
  if (s->pictures_ == nullptr) return nullptr;
  return s;
}

EncoderSession::~EncoderSession() {
  const Avcodec& av = loaded_avcodec();
  av.avcodec_free_context(&ctx_);
  av.av_frame_free(&frame_);
  av.av_packet_free(&packet_);
  // The pool goes once the last picture the encoder held has come back.
  av.av_buffer_pool_uninit(&pictures_);
}

void EncoderSession::clear_output() {
  stream_.clear();
  info_.clear();
}

bool EncoderSession::load_picture(const unsigned char* picture) {
  const Avcodec& av = loaded_avcodec();
  // Each picture goes into a buffer of the pool that the encoder no longer holds (it keeps the
  // last one it was given), so the caller's frame is copied once, straight into the encoder's
  // picture, and never referenced after the call.
  av.av_frame_unref(frame_);
  AVBufferRef* buffer = av.av_buffer_pool_get(pictures_);
  if (buffer == nullptr) return false;
  const int w = config_.width;
  const int h = config_.height;
  frame_->format = AV_PIX_FMT_YUV420P;
  frame_->width = w;
  frame_->height = h;
  frame_->buf[0] = buffer;
  frame_->data[0] = buffer->data;
  frame_->data[1] = frame_->data[0] + static_cast<size_t>(luma_stride_) * h;
  frame_->data[2] = frame_->data[1] + static_cast<size_t>(chroma_stride_) * (h / 2);
  frame_->linesize[0] = luma_stride_;
  frame_->linesize[1] = chroma_stride_;
  frame_->linesize[2] = chroma_stride_;
  const unsigned char* y = picture;
  const unsigned char* first_chroma = y + static_cast<size_t>(w) * h;
  const unsigned char* second_chroma = first_chroma + static_cast<size_t>(w / 2) * (h / 2);
  const unsigned char* planes[3] = {y, yv12_ ? second_chroma : first_chroma,
                                    yv12_ ? first_chroma : second_chroma};
  for (int p = 0; p < 3; ++p) {
    const int pw = p == 0 ? w : w / 2;
    const int ph = p == 0 ? h : h / 2;
    for (int row = 0; row < ph; ++row) {
      std::memcpy(frame_->data[p] + static_cast<ptrdiff_t>(row) * frame_->linesize[p],
                  planes[p] + static_cast<size_t>(row) * pw, static_cast<size_t>(pw));
    }
  }
  frame_->pts = pictures_in_;
  return true;
}

void EncoderSession::append_record(uint32_t size, uint32_t type, uint64_t pts) {
  if (!header_sent_) {
    put_le32(info_, VIDENC_INFO_MAGIC);
    put_le32(info_, sizeof(VidencStreamInfo));
    put_le32(info_, sizeof(VidencPictureInfo));
    put_le32(info_, static_cast<uint32_t>(config_.width));
    put_le32(info_, static_cast<uint32_t>(config_.height));
    put_le32(info_, static_cast<uint32_t>(config_.pictureRateCode));
    put_le32(info_, static_cast<uint32_t>(config_.bitRate));
    put_le32(info_, static_cast<uint32_t>(vbv_bits_));
    header_sent_ = true;
  }
  put_le32(info_, size);
  put_le32(info_, type);
  put_le32(info_, static_cast<uint32_t>(pts));
  put_le32(info_, static_cast<uint32_t>(pts >> 32));
}

bool EncoderSession::collect_packets() {
  const Avcodec& av = loaded_avcodec();
  for (;;) {
    int r = av.avcodec_receive_packet(ctx_, packet_);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) return false;
    const unsigned char* data = packet_->data;
    const int size = packet_->size;
    stream_.insert(stream_.end(), data, data + size);
    uint32_t type = picture_type_of(data, size);
    if (type == 0) type = (packet_->flags & AV_PKT_FLAG_KEY) ? VIDENC_PICTURE_I : VIDENC_PICTURE_P;
    append_record(static_cast<uint32_t>(size), type, pts90k(pictures_out_, rate_));
    ++pictures_out_;
    av.av_packet_unref(packet_);
  }
}

bool EncoderSession::encode(const unsigned char* picture) {
  const Avcodec& av = loaded_avcodec();
  clear_output();
  const bool header_was_sent = header_sent_;
  if (picture == nullptr || !load_picture(picture)) return false;
  bool ok = av.avcodec_send_frame(ctx_, frame_) >= 0;
  if (ok) ++pictures_in_;
  ok = ok && collect_packets();
  if (!ok) {
    // A failed call hands back nothing, so the header must come again with the next one.
    header_sent_ = header_was_sent;
    clear_output();
  }
  return ok;
}

bool EncoderSession::finish() {
  const Avcodec& av = loaded_avcodec();
  clear_output();
  // Low delay leaves nothing behind, but a drained encoder is the only safe one to free.
  if (av.avcodec_send_frame(ctx_, nullptr) >= 0) collect_packets();
  stream_.insert(stream_.end(), std::begin(kSequenceEndCode), std::end(kSequenceEndCode));
  append_record(sizeof kSequenceEndCode, VIDENC_SEQUENCE_END, pts90k(pictures_out_, rate_));
  return true;
}

}  // namespace videnc
