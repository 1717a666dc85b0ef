/*
 * The test camera's picture; see test_pattern.h.
 *
 * The bars are the classic 75 % set, left to right white, yellow, cyan, green, magenta, red,
 * blue, over a grey ramp in the bottom quarter. The square bounces left and right at mid
 * height, a few pixels per frame (scaled with the width), so motion and dropped frames show.
 */
#include "avicap/testcam/test_pattern.h"

#include <algorithm>
#include <cstring>

#include "avicap/testcam/digit_glyphs.h"

namespace w32::avicap::testcam {
namespace {

constexpr uint32_t kBars[7] = {0xBFBFBF, 0xBFBF00, 0x00BFBF, 0x00BF00,
                               0xBF00BF, 0xBF0000, 0x0000BF};
constexpr uint32_t kSquare = 0xFF8000;
constexpr uint32_t kCaptionBack = 0x000000;
constexpr uint32_t kCaptionText = 0xFFFFFF;

int glyph_scale(int height) {
  return std::max(1, height / 96);
}

void fill(uint8_t* bgr, ptrdiff_t stride, RECT r, uint32_t rgb, int width, int height) {
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, width);
  r.bottom = std::min<LONG>(r.bottom, height);
  if (r.left >= r.right || r.top >= r.bottom) return;
  // The first row pixel by pixel, the others copied from it.
  uint8_t* first =
      bgr + static_cast<ptrdiff_t>(r.top) * stride + static_cast<ptrdiff_t>(r.left) * 3;
  for (LONG x = r.left; x < r.right; ++x) {
    uint8_t* p = first + static_cast<ptrdiff_t>(x - r.left) * 3;
    p[0] = static_cast<uint8_t>(rgb);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb >> 16);
  }
  const size_t bytes = static_cast<size_t>(r.right - r.left) * 3;
  for (LONG y = r.top + 1; y < r.bottom; ++y)
    std::memcpy(first + static_cast<ptrdiff_t>(y - r.top) * stride, first, bytes);
}

// value's last n decimal digits, leading zeros included, into out[0..n).
void put_digits(char* out, int n, uint64_t value) {
  for (int i = n - 1; i >= 0; --i, value /= 10) out[i] = static_cast<char>('0' + value % 10);
}

void draw_text(uint8_t* bgr, ptrdiff_t stride, int x0, int y0, int g, const char* text, int width,
               int height) {
  for (int i = 0; text[i]; ++i) {
    const uint8_t* rows = glyph_rows(text[i]);
    int cx = x0 + i * (kGlyphWidth + 1) * g;
    for (int row = 0; row < kGlyphHeight; ++row)
      for (int col = 0; col < kGlyphWidth; ++col)
        if (rows[row] & (0x10 >> col)) {
          RECT r{cx + col * g, y0 + row * g, cx + (col + 1) * g, y0 + (row + 1) * g};
          fill(bgr, stride, r, kCaptionText, width, height);
        }
  }
}

}  // namespace

uint32_t background_at(const PatternSettings& s, int x, int y, int width, int height) {
  switch (s.pattern) {
    case kGreyRamp: {
      uint32_t v = width > 1 ? static_cast<uint32_t>(x * 255 / (width - 1)) : 0;
      return v * 0x010101;
    }
    case kCheckerboard: {
      int cell = std::max(8, width / 16);
      return ((x / cell + y / cell) % 2) ? 0xFFFFFF : 0x000000;
    }
    default: {
      if (y >= height - height / 4) {
        uint32_t v = width > 1 ? static_cast<uint32_t>(x * 255 / (width - 1)) : 0;
        return v * 0x010101;
      }
      return kBars[std::min(6, x * 7 / std::max(1, width))];
    }
  }
}

RECT moving_square(const PatternSettings& s, uint64_t number, int width, int height) {
  int side = std::max(8, height / 5);
  int travel = std::max(0, width - side);
  int x = 0;
  if (travel > 0) {
    uint64_t step = static_cast<uint64_t>(std::clamp(s.speed, 0, 10)) *
                    static_cast<uint64_t>(std::max(1, width / 160));
    uint64_t period = 2 * static_cast<uint64_t>(travel);
    uint64_t pos = (number * step) % period;
    x = static_cast<int>(pos <= static_cast<uint64_t>(travel) ? pos : period - pos);
  }
  int y = (height - side) / 2;
  return RECT{x, y, x + side, y + side};
}

RECT caption_box(int width, int height) {
  (void)width;
  int g = glyph_scale(height);
  return RECT{g, g, 56 * g, 19 * g};
}

void draw_background(const PatternSettings& s, int width, int height, uint8_t* bgr,
                     ptrdiff_t stride) {
  // The first row of each band is built pixel by pixel and the rest copied from it: the bars
  // and ramps do not vary by row within a band, and the checkerboard only every cell.
  const size_t row_bytes = static_cast<size_t>(width) * 3;
  int last_key = -1;
  const uint8_t* band = nullptr;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = bgr + static_cast<ptrdiff_t>(y) * stride;
    int key = s.pattern == kCheckerboard ? (y / std::max(8, width / 16)) % 2
              : s.pattern == kGreyRamp   ? 0
                                         : (y >= height - height / 4 ? 1 : 0);
    if (key != last_key) {
      for (int x = 0; x < width; ++x) {
        uint32_t c = background_at(s, x, y, width, height);
        row[3 * x] = static_cast<uint8_t>(c);
        row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(c >> 16);
      }
      last_key = key;
      band = row;
      continue;
    }
    std::memcpy(row, band, row_bytes);
  }
}

namespace {

// What a frame draws over the background: the square, then the caption box and its text.
void draw_foreground(const PatternSettings& s, uint64_t number, uint64_t time_ms, int width,
                     int height, uint8_t* bgr, ptrdiff_t stride) {
  fill(bgr, stride, moving_square(s, number, width, height), kSquare, width, height);
  RECT box = caption_box(width, height);
  fill(bgr, stride, box, kCaptionBack, width, height);
  int g = glyph_scale(height);
  // "#000123" and "01:02.345", written digit by digit: a live camera draws them every frame.
  char counter[8] = "#", clock[10];
  put_digits(counter + 1, 6, number % 1000000);
  put_digits(clock, 2, (time_ms / 60000) % 100);
  clock[2] = ':';
  put_digits(clock + 3, 2, (time_ms / 1000) % 60);
  clock[5] = '.';
  put_digits(clock + 6, 3, time_ms % 1000);
  counter[7] = clock[9] = '\0';
  draw_text(bgr, stride, box.left + g, box.top + g, g, counter, width, height);
  draw_text(bgr, stride, box.left + g, box.top + 10 * g, g, clock, width, height);
}

}  // namespace

void draw_pattern(const PatternSettings& s, uint64_t number, uint64_t time_ms, int width,
                  int height, uint8_t* bgr, ptrdiff_t stride) {
  draw_background(s, width, height, bgr, stride);
  draw_foreground(s, number, time_ms, width, height, bgr, stride);
}

void update_pattern(const PatternSettings& s, uint64_t shown, uint64_t number, uint64_t time_ms,
                    int width, int height, const uint8_t* background, uint8_t* bgr,
                    ptrdiff_t stride) {
  // Everything outside the old square, the new square and the caption box is background in
  // both frames; the old square gets its background back, then the frame draws as usual.
  RECT old = moving_square(s, shown, width, height);
  old.left = std::max<LONG>(old.left, 0);
  old.top = std::max<LONG>(old.top, 0);
  old.right = std::min<LONG>(old.right, width);
  old.bottom = std::min<LONG>(old.bottom, height);
  const size_t row_stride = static_cast<size_t>(width) * 3;
  for (LONG y = old.top; y < old.bottom; ++y) {
    if (old.left >= old.right) break;
    std::memcpy(
        bgr + static_cast<ptrdiff_t>(y) * stride + static_cast<ptrdiff_t>(old.left) * 3,
        background + static_cast<size_t>(y) * row_stride + static_cast<size_t>(old.left) * 3,
        static_cast<size_t>(old.right - old.left) * 3);
  }
  draw_foreground(s, number, time_ms, width, height, bgr, stride);
}

}  // namespace w32::avicap::testcam
