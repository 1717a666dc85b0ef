/*
 * Drawing packed DIBs into a memory DC and reading the pixels back: the unscaled path with its
 * bottom-up source rows, the stretched path, palettes and the pictures that are not drawn.
 */
#include <gtest/gtest.h>

#include <string>

#include "bmp_builder.h"
#include "dib_blocks.h"
#include "lumora/image/dib.h"

namespace {

using namespace lumora::image::testing;

constexpr int kWidth = 8, kHeight = 6;

// A distinct colour for every pixel of the test picture, y counted from the top.
COLORREF colour_at(int x, int y) {
  return RGB(x * 30, y * 40, 0x55);
}
uint32_t raw_at(int x, int y) {  // the 24-bit DIB's 0xRRGGBB of colour_at
  return static_cast<uint32_t>((x * 30) << 16 | (y * 40) << 8 | 0x55);
}

class Canvas {
 public:
  Canvas() : dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = kSize;
    bmi.bmiHeader.biHeight = -kSize;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    PatBlt(dc_, 0, 0, kSize, kSize, BLACKNESS);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
  bool untouched() const {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (at(x, y) != 0) return false;
    return true;
  }
  static constexpr int kSize = 32;

 private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

const std::string& picture() {
  static const std::string dib = simple_dib(kWidth, kHeight, 24, raw_at);
  return dib;
}

TEST(DrawDib, EqualRectanglesCopyThatPartUnscaled) {
  Canvas canvas;
  DibBlock dib(picture());
  const RECT source{2, 1, 6, 4};
  const RECT dest{10, 20, 14, 23};
  // The unscaled call reports the scan lines it was given: the whole picture.
  EXPECT_EQ(DrawDib(canvas.dc(), dest, dib.get(), source, nullptr), kHeight);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(canvas.at(10 + x, 20 + y), colour_at(2 + x, 1 + y)) << x << "," << y;
  EXPECT_EQ(canvas.at(9, 20), 0u);
  EXPECT_EQ(canvas.at(14, 20), 0u);
  EXPECT_EQ(canvas.at(10, 19), 0u);
  EXPECT_EQ(canvas.at(10, 23), 0u);
}

TEST(DrawDib, DoubledWidthStretches) {
  Canvas canvas;
  DibBlock dib(picture());
  const RECT whole{0, 0, kWidth, kHeight};
  const RECT dest{0, 0, 2 * kWidth, kHeight};
  EXPECT_NE(DrawDib(canvas.dc(), dest, dib.get(), whole, nullptr), 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < 2 * kWidth; ++x)
      EXPECT_EQ(canvas.at(x, y), colour_at(x / 2, y)) << x << "," << y;
  EXPECT_EQ(canvas.at(2 * kWidth, 0), 0u);
  EXPECT_EQ(GetStretchBltMode(canvas.dc()), COLORONCOLOR);
}

// The source rectangle names the same rows for both paths: here the top half of the picture.
TEST(DrawDib, StretchedPartIsCountedFromTheTopToo) {
  Canvas canvas;
  DibBlock dib(picture());
  const RECT top_half{0, 0, kWidth, kHeight / 2};
  const RECT dest{0, 0, 2 * kWidth, kHeight / 2};
  EXPECT_NE(DrawDib(canvas.dc(), dest, dib.get(), top_half, nullptr), 0);
  for (int y = 0; y < kHeight / 2; ++y) EXPECT_EQ(canvas.at(5, y), colour_at(2, y)) << y;
}

TEST(DrawDib, SetsColourOnColourStretching) {
  Canvas canvas;
  DibBlock dib(picture());
  SetStretchBltMode(canvas.dc(), HALFTONE);
  const RECT whole{0, 0, kWidth, kHeight};
  DrawDib(canvas.dc(), whole, dib.get(), whole, nullptr);
  EXPECT_EQ(GetStretchBltMode(canvas.dc()), COLORONCOLOR);
}

// The colour table gives the colours (RGB colours), whatever the selected palette holds; the
// palette is selected only for the call.
TEST(DrawDib, PaletteIsSelectedForTheCallOnly) {
  Canvas canvas;
  const Rgb table[2] = {{200, 10, 10}, {10, 10, 200}};
  InfoHeader h;
  h.width = 4;
  h.height = 2;
  h.bits = 1;
  DibBlock dib(h.bytes() + colour_table([&](int i) { return table[i]; }, 2) +
               pixel_rows(4, 2, 1, [](int x, int) { return x & 1; }));
  HPALETTE palette = nullptr;
  ASSERT_TRUE(MakeDibPalette(dib.get(), &palette));
  const HGDIOBJ before = GetCurrentObject(canvas.dc(), OBJ_PAL);
  const RECT r{0, 0, 4, 2};
  EXPECT_EQ(DrawDib(canvas.dc(), r, dib.get(), r, palette), 2);
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PAL), before);
  EXPECT_EQ(canvas.at(0, 0), RGB(200, 10, 10));
  EXPECT_EQ(canvas.at(1, 1), RGB(10, 10, 200));
  DeleteObject(palette);
}

TEST(DrawDib, CoreFormDrawsWithThreeByteEntries) {
  Canvas canvas;
  std::string table = colour_table(
      [](int i) {
        return Rgb{uint8_t(i * 16), 0x20, 0x30};
      },
      16, true);
  DibBlock dib(core_header(4, 2, 4) + table +
               pixel_rows(4, 2, 4, [](int x, int y) { return x + 4 * y; }));
  const RECT r{0, 0, 4, 2};
  EXPECT_EQ(DrawDib(canvas.dc(), r, dib.get(), r, nullptr), 2);
  EXPECT_EQ(canvas.at(3, 0), RGB(48, 0x20, 0x30));
  EXPECT_EQ(canvas.at(1, 1), RGB(80, 0x20, 0x30));
}

TEST(DrawDib, DrawsNothingForAnEmptyHandleATopDownPictureOrAShortBlock) {
  Canvas canvas;
  const RECT r{0, 0, 4, 4};
  EXPECT_EQ(DrawDib(canvas.dc(), r, nullptr, r, nullptr), 0);

  InfoHeader top_down;
  top_down.width = 4;
  top_down.height = -4;
  DibBlock flipped(top_down.bytes() + std::string(64, '\x7F'));
  EXPECT_EQ(DrawDib(canvas.dc(), r, flipped.get(), r, nullptr), 0);

  InfoHeader big;
  big.width = 64;
  big.height = 64;
  DibBlock short_rows(big.bytes() + std::string(100, '\x7F'));
  EXPECT_EQ(DrawDib(canvas.dc(), r, short_rows.get(), r, nullptr), 0);
  EXPECT_TRUE(canvas.untouched());
}

}  // namespace
