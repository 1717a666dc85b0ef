/*
 * The compressor table; see compressors.h.
 *
 * "IV32" (a wavelet-era format with no encoder left) is served by the MPEG-4 Part 2 encoder
 * and written as "XVID": the FOURCC that players on every desktop decode as MPEG-4 Part 2.
 * H.264 comes from libx264 where FFmpeg was built with it, else from the next H.264 encoder it
 * has that runs on any machine.
 *
 * Quality 0..10000 becomes a fixed quantiser for the MPEG-4 and JPEG encoders (asked for
 * picture by picture by the caller) and a constant rate factor for H.264; a data rate, where
 * the caller gives one, replaces either with a target bit rate.
 */
#include "vfw/compressors.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "vfw/avi/riff.h"
#include "vfw/ffmpeg_library.h"

namespace w32::vfw {

namespace {

using ffmpeg::av;

using riff::fourcc;

constexpr const char* kH264Encoders[] = {"libx264", "libopenh264", nullptr};

const Compressor kInstalled[] = {
    {0, AV_CODEC_ID_NONE, 0, "Full Frames (Uncompressed)", true, false, false, false, nullptr},
    {fourcc("MJPG"), AV_CODEC_ID_MJPEG, fourcc("MJPG"), "Motion JPEG (MJPG)", true, true, false,
     false, nullptr},
    {fourcc("XVID"), AV_CODEC_ID_MPEG4, fourcc("XVID"), "MPEG-4 Part 2 (XVID)", true, true, true,
     true, nullptr},
    {fourcc("FMP4"), AV_CODEC_ID_MPEG4, fourcc("FMP4"), "MPEG-4 Part 2 (FMP4)", true, true, true,
     true, nullptr},
    {fourcc("H264"), AV_CODEC_ID_H264, fourcc("H264"), "H.264 (H264)", true, true, true, true,
     kH264Encoders},
    {fourcc("IV32"), AV_CODEC_ID_MPEG4, fourcc("XVID"), "", false, true, true, true, nullptr},
    {fourcc("DIVX"), AV_CODEC_ID_MPEG4, fourcc("DIVX"), "", false, true, true, true, nullptr},
    {fourcc("X264"), AV_CODEC_ID_H264, fourcc("H264"), "", false, true, true, true, kH264Encoders},
};

DWORD upper(DWORD f) {
  DWORD out = 0;
  for (int i = 0; i < 4; ++i) {
    auto c = static_cast<unsigned char>((f >> (8 * i)) & 0xFF);
    out |= static_cast<DWORD>(std::toupper(c)) << (8 * i);
  }
  return out;
}

}  // namespace

const Compressor* find_compressor(DWORD handler) {
  if (upper(handler) == fourcc("DIB ")) handler = 0;
  for (const Compressor& c : kInstalled)
    if (upper(c.handler) == upper(handler)) return handler == 0 || encoder_of(c) ? &c : nullptr;
  return nullptr;
}

std::vector<const Compressor*> installed_compressors() {
  std::vector<const Compressor*> out;
  for (const Compressor& c : kInstalled)
    if (c.offered && (c.handler == 0 || encoder_of(c))) out.push_back(&c);
  return out;
}

bool takes_size(const Compressor& c, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (c.handler == 0) return true;
  return width % 2 == 0 && height % 2 == 0 && width <= 4096 && height <= 4096;
}

const AVCodec* encoder_of(const Compressor& c) {
  if (c.handler == 0 || !ffmpeg::library()) return nullptr;
  if (c.encoders) {
    for (const char* const* name = c.encoders; *name; ++name)
      if (const AVCodec* e = av().avcodec_find_encoder_by_name(*name)) return e;
    return nullptr;
  }
  return av().avcodec_find_encoder(static_cast<AVCodecID>(c.codec));
}

AVCodecContext* open_encoder(const Compressor& c, const CompressorSettings& s, int width,
                             int height, int tb_num, int tb_den, int threads, bool global_header) {
  const AVCodec* enc = encoder_of(c);
  if (!enc || !takes_size(c, width, height)) return nullptr;
  AVCodecContext* e = av().avcodec_alloc_context3(enc);
  if (!e) return nullptr;
  e->width = width;
  e->height = height;
  e->pix_fmt = c.codec == AV_CODEC_ID_MJPEG ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
  e->time_base = AVRational{tb_num, tb_den};
  e->framerate = AVRational{tb_den, tb_num};
  e->codec_tag = c.written;
  e->max_b_frames = 0;  // AVI stores frames in decoding order with no time stamps of their own
  e->thread_count = threads;
  if (global_header) e->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  double fps = static_cast<double>(tb_den) / std::max(1, tb_num);
  e->gop_size = c.key_frames && s.key_frame_every ? static_cast<int>(s.key_frame_every)
                                                  : std::max(1, static_cast<int>(fps + 0.5)) *
                                                        (c.codec == AV_CODEC_ID_H264 ? 2 : 1);
  AVDictionary* opts = nullptr;
  const bool by_rate = c.data_rate && s.bytes_per_second > 0;
  if (by_rate) {
    e->bit_rate = static_cast<int64_t>(s.bytes_per_second) * 8;
    e->rc_max_rate = e->bit_rate;
    e->rc_buffer_size = static_cast<int>(std::min<int64_t>(e->bit_rate, INT32_MAX));
  }
  if (c.codec == AV_CODEC_ID_H264) {
    // Real time on an ordinary desktop, one picture out for each picture in.
    av().av_dict_set(&opts, "preset", "veryfast", 0);
    av().av_dict_set(&opts, "tune", "zerolatency", 0);
    if (!by_rate) {
      DWORD q = s.quality > 10000 ? 7500 : s.quality;
      // 10000 is near transparent (15), 0 barely recognisable (45); the default gives 22.5.
      std::string crf = std::to_string(45.0 - q * 0.003);
      av().av_dict_set(&opts, "crf", crf.c_str(), 0);
    }
  } else if (!by_rate) {
    e->flags |= AV_CODEC_FLAG_QSCALE;
    e->global_quality = FF_QP2LAMBDA * quantiser_for_quality(s.quality);
  }
  int r = av().avcodec_open2(e, enc, &opts);
  av().av_dict_free(&opts);
  if (r < 0) av().avcodec_free_context(&e);
  return e;
}

int quantiser_for_quality(DWORD quality) {
  constexpr DWORD kDefault = 7500;
  if (quality > 10000) quality = kDefault;
  // Linear over the encoder's useful range, 2 (best) to 31 (worst).
  return 2 + static_cast<int>(((10000 - quality) * 29 + 5000) / 10000);
}

}  // namespace w32::vfw
