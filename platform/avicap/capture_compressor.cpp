/*
 * Coding captured pictures; see capture_compressor.h.
 *
 * The encoders are opened for one picture out per picture in (no B-frames, no look-ahead), so
 * a coded frame normally leaves before the next picture arrives and the file never waits on
 * the codec. Pictures reach the encoder through libswscale, which also turns bottom-up DIB rows
 * the right way up and the capture formats' studio-range YUV into JPEG's full range.
 */
#include "avicap/capture_compressor.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "vfw/internal.h"

namespace w32::avicap {
namespace {

using vfw::ffmpeg::av;

// MPEG-4 allows no time base denominator above 65535, and a capture states its rate as
// microseconds per frame (33333 for 30 frames a second): a rate that close to a whole number
// is that number.
AVRational time_base_for(uint32_t us_per_frame) {
  double fps = 1e6 / us_per_frame;
  double whole = std::round(fps);
  if (whole >= 1 && std::fabs(fps - whole) < 0.01 * whole) return {1, static_cast<int>(whole)};
  AVRational tb{};
  av().av_reduce(&tb.num, &tb.den, us_per_frame, 1000000, 65535);
  return tb;
}

AVPixelFormat input_format(PixelKind k) {
  switch (k) {
    case PixelKind::Rgb24:
      return AV_PIX_FMT_BGR24;
    case PixelKind::Rgb555:
      return AV_PIX_FMT_RGB555LE;
    case PixelKind::I420:
    case PixelKind::Yv12:
      return AV_PIX_FMT_YUV420P;
    case PixelKind::Unknown:
      break;
  }
  return AV_PIX_FMT_NONE;
}

class LavcCaptureCompressor final : public CaptureCompressor {
 public:
  ~LavcCaptureCompressor() override {
    av().avcodec_free_context(&encoder_);
    av().av_frame_free(&picture_);
    av().av_packet_free(&packet_);
    av().sws_freeContext(scaler_);
  }

  bool open(const vfw::Compressor& c, const vfw::CompressorSettings& s, const VideoFormat& f,
            uint32_t us_per_frame) {
    format_ = f;
    kind_ = kind_of(f);
    if (kind_ == PixelKind::Unknown || us_per_frame == 0) return false;
    mjpeg_ = c.codec == AV_CODEC_ID_MJPEG;
    const AVRational tb = time_base_for(us_per_frame);
    // The capture thread shares the machine with the preview and the sound: a few slices.
    const int threads =
        static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u));
    encoder_ = vfw::open_encoder(c, s, f.width, f.height, tb.num, tb.den, threads, false);
    picture_ = av().av_frame_alloc();
    packet_ = av().av_packet_alloc();
    if (!encoder_ || !picture_ || !packet_) return false;
    picture_->format = encoder_->pix_fmt;
    picture_->width = f.width;
    picture_->height = f.height;
    if (av().av_frame_get_buffer(picture_, 0) < 0) return false;
    scaler_ = av().sws_getCachedContext(nullptr, f.width, f.height, input_format(kind_), f.width,
                                        f.height, encoder_->pix_fmt, SWS_BILINEAR, nullptr, nullptr,
                                        nullptr);
    if (!scaler_) return false;
    coding_.codec = c.codec;
    coding_.fourcc = c.written;
    if (encoder_->extradata_size > 0)
      coding_.extradata.assign(encoder_->extradata, encoder_->extradata + encoder_->extradata_size);
    quality_ = encoder_->global_quality;
    return true;
  }

  const vfw::VideoCoding& coding() const override { return coding_; }
  bool takes_camera_jpeg() const override { return mjpeg_; }

  bool compress(uint64_t slot, const uint8_t* data, const std::vector<uint8_t>& jpeg,
                const Sink& sink) override {
    if (mjpeg_ && !jpeg.empty()) {
      return sink(slot, jpeg.data(), jpeg.size(), true);
    }
    if (av().av_frame_make_writable(picture_) < 0) return false;
    const uint8_t* planes[4] = {};
    int strides[4] = {};
    const int w = format_.width, h = format_.height;
    if (kind_ == PixelKind::Rgb24 || kind_ == PixelKind::Rgb555) {
      // Bottom-up rows: start at the last row and walk backwards.
      const int stride = static_cast<int>(dib_stride(w, format_.bits));
      planes[0] = data + static_cast<size_t>(stride) * (h - 1);
      strides[0] = -stride;
    } else {
      const size_t luma = size_t(w) * h, chroma = luma / 4;
      const bool yv12 = kind_ == PixelKind::Yv12;
      planes[0] = data;
      planes[1] = data + luma + (yv12 ? chroma : 0);
      planes[2] = data + luma + (yv12 ? 0 : chroma);
      strides[0] = w;
      strides[1] = strides[2] = w / 2;
    }
    av().sws_scale(scaler_, planes, strides, 0, h, picture_->data, picture_->linesize);
    picture_->pts = static_cast<int64_t>(slot);
    picture_->quality = quality_;
    if (av().avcodec_send_frame(encoder_, picture_) < 0) return false;
    return drain(sink);
  }

  bool finish(const Sink& sink) override {
    if (av().avcodec_send_frame(encoder_, nullptr) < 0) return true;
    return drain(sink);
  }

 private:
  bool drain(const Sink& sink) {
    for (;;) {
      int r = av().avcodec_receive_packet(encoder_, packet_);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      bool ok = sink(static_cast<uint64_t>(std::max<int64_t>(0, packet_->pts)), packet_->data,
                     static_cast<size_t>(packet_->size), (packet_->flags & AV_PKT_FLAG_KEY) != 0);
      av().av_packet_unref(packet_);
      if (!ok) return false;
    }
  }

  VideoFormat format_;
  PixelKind kind_ = PixelKind::Unknown;
  bool mjpeg_ = false;
  AVCodecContext* encoder_ = nullptr;
  AVFrame* picture_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  vfw::VideoCoding coding_;
  int quality_ = 0;
};

}  // namespace

std::unique_ptr<CaptureCompressor> CaptureCompressor::create(const CaptureCompression& c,
                                                             const VideoFormat& format,
                                                             uint32_t us_per_frame) {
  if (c.handler == 0 || !vfw::ffmpeg::library()) return nullptr;
  av().av_log_set_level(AV_LOG_QUIET);  // the platform reports through results, never on stderr
  const vfw::Compressor* found = vfw::find_compressor(c.handler);
  if (!found || found->handler == 0) return nullptr;
  auto out = std::make_unique<LavcCaptureCompressor>();
  if (!out->open(*found, c.settings, format, us_per_frame)) return nullptr;
  return out;
}

}  // namespace w32::avicap
