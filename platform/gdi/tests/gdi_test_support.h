/*
 * What the gdi tests share: a memory DC over a colour bitmap that a test can read pixel by
 * pixel, a builder of packed DIBs in any of the header forms, and ink measurement.
 */
#ifndef W32_GDI_TESTS_GDI_TEST_SUPPORT_H
#define W32_GDI_TESTS_GDI_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gdi/surface.h"
#include "w32/gdi.h"
#include "w32/user_draw.h"

namespace gditest {

// A memory DC with a w x h colour bitmap, filled with `fill`.
class Canvas {
 public:
  Canvas(int w, int h, COLORREF fill = RGB(255, 255, 255)) : w_(w), h_(h) {
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    dc_ = CreateCompatibleDC(screen);
    bmp_ = CreateCompatibleBitmap(screen, w, h);
    DeleteDC(screen);
    old_ = SelectObject(dc_, bmp_);
    Fill(fill);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bmp_; }
  int width() const { return w_; }
  int height() const { return h_; }
  // The bitmap's pixel, whatever the DC's clip (GetPixel answers only inside the clip).
  COLORREF at(int x, int y) const {
    auto s = w32::gdi::surface_of_bitmap(bmp_);
    if (!s || x < 0 || y < 0 || x >= s->width || y >= s->height) return CLR_INVALID;
    uint32_t p = s->at(x, y);
    return RGB(p >> 16, (p >> 8) & 0xFF, p & 0xFF);
  }
  void Fill(COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    RECT r{0, 0, w_, h_};
    FillRect(dc_, &r, b);
    DeleteObject(b);
  }
  // Bounding box of the pixels that differ from `background` (empty when none).
  RECT Ink(COLORREF background) const {
    RECT box{w_, h_, 0, 0};
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (at(x, y) != background) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    if (box.left >= box.right) box = RECT{0, 0, 0, 0};
    return box;
  }

 private:
  int w_, h_;
  HDC dc_;
  HBITMAP bmp_;
  HGDIOBJ old_;
};

// A packed DIB: header (40-byte or 12-byte core form), colour table, bottom-up rows padded to
// four bytes. Pixels are given top row first, as 0x00RRGGBB or as palette indices.
struct Dib {
  std::vector<uint8_t> bytes;
  size_t bits_offset = 0;
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
  const void* bits() const { return bytes.data() + bits_offset; }
};

inline Dib MakeDib(int w, int h, int bpp, const std::vector<uint32_t>& pixels_top_first,
                   const std::vector<uint32_t>& table = {}, bool core = false,
                   bool top_down = false, uint32_t clr_used = 0) {
  Dib d;
  size_t header = core ? sizeof(BITMAPCOREHEADER) : sizeof(BITMAPINFOHEADER);
  size_t entry = core ? 3 : 4;
  d.bytes.resize(header + entry * table.size());
  if (core) {
    BITMAPCOREHEADER c{static_cast<DWORD>(header), static_cast<WORD>(w), static_cast<WORD>(h), 1,
                       static_cast<WORD>(bpp)};
    std::memcpy(d.bytes.data(), &c, sizeof c);
  } else {
    BITMAPINFOHEADER i{};
    i.biSize = sizeof i;
    i.biWidth = w;
    i.biHeight = top_down ? -h : h;
    i.biPlanes = 1;
    i.biBitCount = static_cast<WORD>(bpp);
    i.biClrUsed = clr_used;
    std::memcpy(d.bytes.data(), &i, sizeof i);
  }
  for (size_t k = 0; k < table.size(); ++k) {
    uint8_t* e = d.bytes.data() + header + entry * k;
    e[0] = static_cast<uint8_t>(table[k]);
    e[1] = static_cast<uint8_t>(table[k] >> 8);
    e[2] = static_cast<uint8_t>(table[k] >> 16);
  }
  d.bits_offset = d.bytes.size();
  size_t stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
  d.bytes.resize(d.bits_offset + stride * h, 0);
  for (int y = 0; y < h; ++y) {
    int mem_row = top_down ? y : h - 1 - y;
    uint8_t* row = d.bytes.data() + d.bits_offset + stride * mem_row;
    for (int x = 0; x < w; ++x) {
      uint32_t p = pixels_top_first[static_cast<size_t>(y * w + x)];
      switch (bpp) {
        case 1:
          row[x / 8] |= static_cast<uint8_t>((p & 1) << (7 - x % 8));
          break;
        case 4:
          row[x / 2] |= static_cast<uint8_t>((p & 15) << (x % 2 ? 0 : 4));
          break;
        case 8:
          row[x] = static_cast<uint8_t>(p);
          break;
        case 16:
          row[2 * x] = static_cast<uint8_t>(p);
          row[2 * x + 1] = static_cast<uint8_t>(p >> 8);
          break;
        case 24:
          row[3 * x] = static_cast<uint8_t>(p);
          row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
          row[3 * x + 2] = static_cast<uint8_t>(p >> 16);
          break;
        case 32:
          std::memcpy(row + 4 * x, &p, 4);
          break;
      }
    }
  }
  return d;
}

// 0x00RRGGBB as the COLORREF GetPixel reports.
inline COLORREF Ref(uint32_t rgb) {
  return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace gditest

#endif
