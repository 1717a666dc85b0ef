/*
 * One open MPEG-1 video stream over libavcodec's mpeg1video encoder.
 *
 * The encoder is set up for the recorder's needs: no B-frames and no frame of delay, so every
 * picture sent comes straight back coded; constant bit rate with a decoder buffer that a
 * system stream multiplexer can announce. The session owns its output storage, which each
 * call overwrites.
 */
#ifndef VIDENC_ENCODER_SESSION_H
#define VIDENC_ENCODER_SESSION_H

#include <cstdint>
#include <memory>
#include <vector>

#include "picture_rates.h"
#include "videnc/videnc.h"

struct AVBufferPool;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace videnc {

struct SessionConfig {
  int width = 0;
  int height = 0;
  int pictureRateCode = 0;
  int bitRate = 0;  // bits per second
};

class EncoderSession {
 public:
  // Null when the configuration is refused or the encoder does not open.
  static std::unique_ptr<EncoderSession> open(const SessionConfig& config);
  ~EncoderSession();
  EncoderSession(const EncoderSession&) = delete;
  EncoderSession& operator=(const EncoderSession&) = delete;

  void set_yv12(bool yv12) { yv12_ = yv12; }

  // Codes one picture of width x height x 3 / 2 bytes into stream() and info(). False when
  // the encoder fails; then both are empty.
  bool encode(const unsigned char* picture);
  // Ends the stream: the sequence end code and its record.
  bool finish();

  const std::vector<unsigned char>& stream() const { return stream_; }
  const std::vector<unsigned char>& info() const { return info_; }

 private:
  EncoderSession() = default;
  bool load_picture(const unsigned char* picture);
  bool collect_packets();
  void append_record(uint32_t size, uint32_t type, uint64_t pts);
  void clear_output();

  SessionConfig config_;
  PictureRate rate_{};
  bool yv12_ = false;
  bool header_sent_ = false;
  int64_t pictures_in_ = 0;    // pictures given to the encoder
  uint64_t pictures_out_ = 0;  // coded pictures handed back
  int vbv_bits_ = 0;
  AVCodecContext* ctx_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVBufferPool* pictures_ = nullptr;  // the encoder's input pictures, reused once it lets go
  int luma_stride_ = 0;
  int chroma_stride_ = 0;
  std::vector<unsigned char> stream_;
  std::vector<unsigned char> info_;
};

}  // namespace videnc

#endif
