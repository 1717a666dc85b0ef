/*
 * The video and audio formats: the 12-bit YUV request with its second attempt, the format
 * check and read, and the PCM format asked of the wave input before it is set.
 */
#include <cstdint>
#include <cstring>
#include <limits>

#include "grabwin_internal.h"

namespace {

// The format is sent and read back in a buffer of 44 bytes, as the callers' service expects.
constexpr WPARAM kFormatBuffer = 44;

struct FormatBuffer {
  union {
    BITMAPINFOHEADER header;
    unsigned char bytes[kFormatBuffer];
  };
  FormatBuffer() { std::memset(bytes, 0, sizeof bytes); }
};

bool read_format(HWND w, FormatBuffer& f) {
  return grabwin::send(w, WM_CAP_GET_VIDEOFORMAT, kFormatBuffer, f.bytes) != 0;
}

// The image size of a 12-bit picture, or -1 when it does not fit the header's 32 bits (or the
// size is negative): computed in 64 bits, as width x height alone overflows an int.
int64_t image_size_12bit(int width, int height) {
  int64_t size = static_cast<int64_t>(width) * height * 12 / 8;
  if (size < 0 || size > static_cast<int64_t>(std::numeric_limits<DWORD>::max())) return -1;
  return size;
}

}  // namespace

using namespace grabwin;

int VFW_SetVideoFormat(HWND w, int width, int height) {
  if (!exists(w)) return 0;
  const int64_t image_size = image_size_12bit(width, height);
  if (image_size < 0) return -1;  // no driver takes it; nothing is sent
  FormatBuffer f;
  for (DWORD code : {MAKEFOURCC('I', '4', '2', '0'), MAKEFOURCC('Y', 'V', '1', '2')}) {
    // Each attempt sends the whole request again: the read-back of a refused attempt holds
    // the driver's format, not ours.
    BITMAPINFOHEADER& h = f.header;
    h = BITMAPINFOHEADER{};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 12;
    h.biCompression = code;
    h.biSizeImage = static_cast<DWORD>(image_size);
    send(w, WM_CAP_SET_VIDEOFORMAT, kFormatBuffer, f.bytes);
    if (!exists(w)) return 0;
    read_format(w, f);
    if (h.biWidth == width && h.biHeight == height && h.biBitCount == 12 && h.biCompression == code)
      return 1;
    if (!exists(w)) return 0;
  }
  return -1;
}

int VFW_CheckVideoFormat(HWND w, int width, int height, int bitsPerPixel) {
  if (!exists(w)) return 0;
  FormatBuffer f;
  read_format(w, f);
  return f.header.biWidth == width && f.header.biHeight == height &&
                 f.header.biBitCount == bitsPerPixel
             ? 1
             : 0;
}

void VFW_GetVideoFormat(HWND w, int* width, int* height) {
  int fw = 0, fh = 0;
  if (exists(w)) {
    FormatBuffer f;
    read_format(w, f);
    fw = f.header.biWidth;
    fh = f.header.biHeight;
  }
  if (width) *width = fw;
  if (height) *height = fh;
}

int VFW_SetAudioFormat(HWND w, int channels, int samplesPerSecond, int bitsPerSample) {
  if (!exists(w)) return 0;
  CAPSTATUS status;
  if (!read_status(w, status) || !status.fAudioHardware) return 0;
  WAVEFORMATEX wf{};
  wf.wFormatTag = WAVE_FORMAT_PCM;
  wf.nChannels = static_cast<WORD>(channels);
  wf.nSamplesPerSec = static_cast<DWORD>(samplesPerSecond);
  wf.wBitsPerSample = static_cast<WORD>(bitsPerSample);
  wf.nBlockAlign = static_cast<WORD>(wf.wBitsPerSample * wf.nChannels / 8);
  wf.nAvgBytesPerSec = wf.nSamplesPerSec * wf.nBlockAlign;
  wf.cbSize = 0;
  if (waveInOpen(nullptr, WAVE_MAPPER, &wf, 0, 0, WAVE_FORMAT_QUERY) != MMSYSERR_NOERROR) return 0;
  if (!exists(w)) return 0;
  send(w, WM_CAP_SET_AUDIOFORMAT, sizeof wf, &wf);
  if (!exists(w)) return 0;
  send(w, WM_CAP_GET_AUDIOFORMAT, sizeof wf, &wf);
  return 1;
}
