/*
 * Frames and sound for the recorder's tests: a moving 4:2:0 picture (I420, or YV12 with the
 * chroma planes stored the other way round) and stereo tone buffers of the capture service's
 * size, 9216 bytes.
 */
#ifndef REELREC_TESTS_CAPTURE_FEED_H
#define REELREC_TESTS_CAPTURE_FEED_H

#include <cmath>
#include <cstdint>
#include <vector>

namespace feed {

constexpr int kWaveBytes = 9216;

inline std::vector<unsigned char> picture(int w, int h, int n, unsigned char u = 100,
                                          unsigned char v = 160, bool yv12 = false) {
  std::vector<unsigned char> p(size_t(w) * h * 3 / 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p[size_t(y) * w + x] = static_cast<unsigned char>(((x + 4 * n) / 16 + y / 16) % 2 ? 200 : 40);
  const size_t luma = size_t(w) * h, chroma = luma / 4;
  for (size_t i = 0; i < chroma; ++i) {
    p[luma + i] = yv12 ? v : u;
    p[luma + chroma + i] = yv12 ? u : v;
  }
  return p;
}

// Buffer number n of a 440/660 Hz tone, 16-bit stereo at 44100 Hz.
inline std::vector<char> tone(long n) {
  std::vector<char> bytes(kWaveBytes);
  auto* pcm = reinterpret_cast<int16_t*>(bytes.data());
  const long pairs = kWaveBytes / 4;
  for (long k = 0; k < pairs; ++k) {
    double t = double(n * pairs + k) / 44100.0;
    pcm[2 * k] = int16_t(8000 * std::sin(2 * M_PI * 440 * t));
    pcm[2 * k + 1] = int16_t(8000 * std::sin(2 * M_PI * 660 * t));
  }
  return bytes;
}

}  // namespace feed

#endif
