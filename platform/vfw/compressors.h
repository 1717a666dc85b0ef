/*
 * The video compressors installed on the machine: one table that the capture service, its
 * "Video Compression" dialog and AVISaveVA all use, each compressor served by an encoder of
 * FFmpeg's. A compressor whose encoder this FFmpeg lacks is not installed.
 *
 * Some FOURCCs name formats nobody can decode any longer; asking for one of them gets the
 * closest format that today's players read, written under a FOURCC they recognise, because a
 * file that cannot be played is worse than a file in another format of the same family.
 */
#ifndef W32_VFW_COMPRESSORS_H
#define W32_VFW_COMPRESSORS_H

#include <vector>

#include "w32/types.h"

struct AVCodec;
struct AVCodecContext;

namespace w32::vfw {

// The quality a compressor picks itself (the platform's ICQUALITY_DEFAULT).
constexpr DWORD kDefaultQuality = 0xFFFFFFFFu;

struct Compressor {
  DWORD handler;  // the FOURCC asked for; 0 is full frames (no compression)
  int codec;      // the libavcodec codec (an AVCodecID) that serves it
  DWORD written;  // the FOURCC written into the file
  const char* name;
  bool offered;  // listed in the dialog; aliases are found but not listed
  // Which settings the codec has: a quality, a key-frame interval, a data rate.
  bool quality, key_frames, data_rate;
  // Encoders tried in order (null-terminated); none: the codec's default encoder.
  const char* const* encoders;
};

// What a caller chooses for a compressor; 0 (and kDefaultQuality) leave the codec's default.
struct CompressorSettings {
  DWORD quality = kDefaultQuality;  // 0 (worst) to 10000 (best)
  DWORD key_frame_every = 0;        // frames
  DWORD bytes_per_second = 0;
};

// The compressor for a FOURCC (compared ignoring case; 0 or "DIB " is full frames), or null
// when none is installed.
const Compressor* find_compressor(DWORD handler);
// Full frames first, then each compressor whose encoder this FFmpeg has, in table order.
std::vector<const Compressor*> installed_compressors();
// Whether the compressor takes pictures of that size (the YUV 4:2:0 codecs need even sides).
bool takes_size(const Compressor& c, int width, int height);

// The encoder that serves a compressor (loads FFmpeg); null for full frames or when missing.
const AVCodec* encoder_of(const Compressor& c);
// An encoder opened for pictures of a size at a rate of one per time_base (num/den seconds),
// with the settings. Its input is YUV 4:2:0 (full range for MJPG). Null when it cannot open.
AVCodecContext* open_encoder(const Compressor& c, const CompressorSettings& s, int width,
                             int height, int time_base_num, int time_base_den, int threads,
                             bool global_header);

// The encoder's fixed quantiser for a quality of 0 (worst) to 10000 (best); anything outside
// that range asks for the compressor's default.
int quantiser_for_quality(DWORD quality);

}  // namespace w32::vfw

#endif
