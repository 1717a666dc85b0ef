/*
 * Synthetic 4:2:0 pictures for the encoder tests: a gradient that moves with the picture
 * number, so that P pictures have real motion to code, and flat chroma of chosen values.
 */
#ifndef VIDENC_TESTS_TEST_PICTURES_H
#define VIDENC_TESTS_TEST_PICTURES_H

#include <algorithm>
#include <cstdint>
#include <vector>

namespace videnc_test {

// I420 layout (Y, U, V); with yv12 the two chroma planes are stored V first.
inline std::vector<unsigned char> picture(int w, int h, int n, unsigned char u = 90,
                                          unsigned char v = 170, bool yv12 = false) {
  std::vector<unsigned char> p(static_cast<size_t>(w) * h * 3 / 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p[static_cast<size_t>(y) * w + x] = static_cast<unsigned char>((x + 2 * y + 3 * n) & 0xFF);
  const size_t luma = static_cast<size_t>(w) * h;
  const size_t chroma = luma / 4;
  std::fill(p.begin() + luma, p.begin() + luma + chroma, yv12 ? v : u);
  std::fill(p.begin() + luma + chroma, p.end(), yv12 ? u : v);
  return p;
}

}  // namespace videnc_test

#endif
