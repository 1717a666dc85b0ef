/*
 * How fast the live picture reaches a window: StretchDIBits of a 320 x 240 24-bit frame
 * into 640 x 480 next to the plainest nearest-neighbour loop doing the same scaling, timed
 * side by side in one run; plus SetDIBitsToDevice of full-size 24- and 16-bit frames. The
 * live video needs 30 frames a second.
 */
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "gdi/internal.h"
#include "w32/gdi.h"

namespace {

struct Frame {
  BITMAPINFOHEADER header{};
  std::vector<uint8_t> bits;
};

Frame make_frame(int w, int h, int bpp) {
  Frame f;
  f.header.biSize = sizeof f.header;
  f.header.biWidth = w;
  f.header.biHeight = h;
  f.header.biPlanes = 1;
  f.header.biBitCount = static_cast<WORD>(bpp);
  size_t stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
  f.bits.resize(stride * h);
  uint32_t seed = 12345;
  for (auto& b : f.bits) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<uint8_t>(seed >> 16);
  }
  return f;
}

// Runs fn repeatedly for about `seconds` and returns calls per second.
double rate(const std::function<void()>& fn, double seconds = 1.0) {
  using clock = std::chrono::steady_clock;
  fn();  // warm caches and lazy set-up
  long n = 0;
  auto start = clock::now();
  double elapsed = 0;
  while (elapsed < seconds) {
    for (int i = 0; i < 10; ++i) fn();
    n += 10;
    elapsed = std::chrono::duration<double>(clock::now() - start).count();
  }
  return static_cast<double>(n) / elapsed;
}

// The reference: what a straightforward scaler writes, pixel by pixel.
void plain_scale(const Frame& f, uint32_t* out, int dw, int dh) {
  int sw = f.header.biWidth, sh = f.header.biHeight;
  size_t stride = ((static_cast<size_t>(sw) * 24 + 31) / 32) * 4;
  for (int y = 0; y < dh; ++y) {
    int sy = sh - 1 - (y * sh) / dh;  // bottom-up rows
    const uint8_t* row = f.bits.data() + stride * sy;
    uint32_t* dst = out + static_cast<size_t>(y) * dw;
    for (int x = 0; x < dw; ++x) {
      const uint8_t* p = row + 3 * ((x * sw) / dw);
      dst[x] = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
    }
  }
}

}  // namespace

int main() {
  HDC dc = CreateCompatibleDC(nullptr);
  HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  HBITMAP target = CreateCompatibleBitmap(screen, 640, 480);
  HGDIOBJ old = SelectObject(dc, target);
  SetStretchBltMode(dc, COLORONCOLOR);

  Frame small = make_frame(320, 240, 24);
  Frame full24 = make_frame(640, 480, 24);
  Frame full16 = make_frame(640, 480, 16);
  auto info = [](const Frame& f) { return reinterpret_cast<const BITMAPINFO*>(&f.header); };

  // The two scalers must agree before their speeds mean anything.
  std::vector<uint32_t> reference(640 * 480);
  plain_scale(small, reference.data(), 640, 480);
  StretchDIBits(dc, 0, 0, 640, 480, 0, 0, 320, 240, small.bits.data(), info(small), DIB_RGB_COLORS,
                SRCCOPY);
  auto surface = w32::gdi::surface_of_bitmap(target);
  size_t differing = 0;
  for (size_t i = 0; i < reference.size(); ++i) differing += surface->pixels[i] != reference[i];

  double stretch = rate([&] {
    StretchDIBits(dc, 0, 0, 640, 480, 0, 0, 320, 240, small.bits.data(), info(small),
                  DIB_RGB_COLORS, SRCCOPY);
  });
  double plain = rate([&] { plain_scale(small, reference.data(), 640, 480); });
  double copy24 = rate([&] {
    SetDIBitsToDevice(dc, 0, 0, 640, 480, 0, 0, 0, 480, full24.bits.data(), info(full24),
                      DIB_RGB_COLORS);
  });
  double copy16 = rate([&] {
    SetDIBitsToDevice(dc, 0, 0, 640, 480, 0, 0, 0, 480, full16.bits.data(), info(full16),
                      DIB_RGB_COLORS);
  });

  std::printf("pixels differing between the two scalers: %zu of %zu\n", differing,
              reference.size());
  std::printf("StretchDIBits 320x240x24 -> 640x480       %9.1f frames/s\n", stretch);
  std::printf("plain nearest-neighbour loop, same size   %9.1f frames/s\n", plain);
  std::printf("ratio (StretchDIBits / plain loop)        %9.2f\n", stretch / plain);
  std::printf("SetDIBitsToDevice 640x480x24              %9.1f frames/s\n", copy24);
  std::printf("SetDIBitsToDevice 640x480x16 (5-5-5)      %9.1f frames/s\n", copy16);

  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(screen);
  DeleteDC(dc);
  return 0;
}
