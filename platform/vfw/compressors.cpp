/*
 * The compressor table; see compressors.h.
 *
 * "IV32" (a wavelet-era format with no encoder left) is served by the MPEG-4 Part 2 encoder
 * and written as "XVID": the FOURCC that players on every desktop decode as MPEG-4 Part 2.
 */
#include "vfw/compressors.h"

#include <cctype>

extern "C" {
#include <libavcodec/codec_id.h>
}

namespace w32::vfw {

namespace {

constexpr DWORD fourcc(const char (&s)[5]) {
  return mmioFOURCC(s[0], s[1], s[2], s[3]);
}

const Compressor kInstalled[] = {
    {fourcc("IV32"), AV_CODEC_ID_MPEG4, fourcc("XVID")},
    {fourcc("XVID"), AV_CODEC_ID_MPEG4, fourcc("XVID")},
    {fourcc("DIVX"), AV_CODEC_ID_MPEG4, fourcc("DIVX")},
    {fourcc("FMP4"), AV_CODEC_ID_MPEG4, fourcc("FMP4")},
    {fourcc("MJPG"), AV_CODEC_ID_MJPEG, fourcc("MJPG")},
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
  for (const Compressor& c : kInstalled)
    if (upper(c.handler) == upper(handler)) return &c;
  return nullptr;
}

int quantiser_for_quality(DWORD quality) {
  constexpr DWORD kDefault = 7500;
  if (quality > 10000) quality = kDefault;
  // Linear over the encoder's useful range, 2 (best) to 31 (worst).
  return 2 + static_cast<int>(((10000 - quality) * 29 + 5000) / 10000);
}

}  // namespace w32::vfw
