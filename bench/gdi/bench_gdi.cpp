/*
 * How fast the live picture reaches a window: StretchDIBits of a 320 x 240 24-bit frame
 * into 640 x 480 next to the plainest nearest-neighbour loop doing the same scaling, both
 * in-process, timed side by side in one run; plus SetDIBitsToDevice of full-size 24- and
 * 16-bit frames, which have no peer. The four take turns in each round; the figure is
 * milliseconds per frame, the median over the rounds (at least five) with its spread, the
 * ratio round by round and the goals (the live video needs 30 frames a second).
 *
 *   bench_gdi [rounds (5, at least 5)]
 */
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "../common/rounds.h"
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

// Runs fn repeatedly for about `seconds` and returns milliseconds per call.
double ms_per_call(const std::function<void()>& fn, double seconds = 0.3) {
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
  return elapsed * 1000 / static_cast<double>(n);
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

int main(int argc, char** argv) {
  const int rounds = std::max(5, argc > 1 ? std::atoi(argv[1]) : 5);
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

  bench::Series stretch{"StretchDIBits 320x240x24 -> 640x480", {}},
      plain{"plain nearest-neighbour loop, same size", {}},
      copy24{"SetDIBitsToDevice 640x480x24", {}},
      copy16{"SetDIBitsToDevice 640x480x16 (5-5-5)", {}};
  for (int round = 0; round < rounds; ++round) {
    stretch.rounds.push_back(ms_per_call([&] {
      StretchDIBits(dc, 0, 0, 640, 480, 0, 0, 320, 240, small.bits.data(), info(small),
                    DIB_RGB_COLORS, SRCCOPY);
    }));
    plain.rounds.push_back(ms_per_call([&] { plain_scale(small, reference.data(), 640, 480); }));
    copy24.rounds.push_back(ms_per_call([&] {
      SetDIBitsToDevice(dc, 0, 0, 640, 480, 0, 0, 0, 480, full24.bits.data(), info(full24),
                        DIB_RGB_COLORS);
    }));
    copy16.rounds.push_back(ms_per_call([&] {
      SetDIBitsToDevice(dc, 0, 0, 640, 480, 0, 0, 0, 480, full16.bits.data(), info(full16),
                        DIB_RGB_COLORS);
    }));
  }

  std::printf("pixels differing between the two scalers: %zu of %zu\n", differing,
              reference.size());
  std::printf("Drawing a frame, %d rounds in turns, ms per frame:\n", rounds);
  stretch.print("ms");
  plain.print("ms");
  bench::print_ratio(stretch, plain, "at most 1.0x");
  std::printf(" without a peer (goal: at most 33.3 ms, a frame's time at 30 frames a second):\n");
  copy24.print("ms");
  copy16.print("ms");

  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(screen);
  DeleteDC(dc);
  return 0;
}
