/*
 * BitBlt, StretchBlt and TransparentBlt between memory DCs: clipping at both ends, overlap,
 * raster operations, the colour/monochrome conversions and the key colour of image strips.
 */
#include <gtest/gtest.h>

#include "gdi_test_support.h"

using gditest::Canvas;

namespace {

const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);
const COLORREF kMagenta = RGB(255, 0, 255);

void Put(Canvas& c, int x, int y, COLORREF color) {
  SetPixel(c.dc(), x, y, color);
}

TEST(BitBlt, CopiesAndClipsAtDestinationAndSource) {
  Canvas src(4, 4, RGB(10, 20, 30));
  Put(src, 0, 0, RGB(1, 2, 3));
  Put(src, 3, 3, RGB(4, 5, 6));
  {
    Canvas dst(6, 6);
    EXPECT_TRUE(BitBlt(dst.dc(), 1, 1, 4, 4, src.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(dst.at(1, 1), RGB(1, 2, 3));
    EXPECT_EQ(dst.at(4, 4), RGB(4, 5, 6));
    EXPECT_EQ(dst.at(5, 5), kWhite);
    EXPECT_EQ(dst.at(0, 0), kWhite);
  }
  {
    // Destination partly off the bitmap: the visible part lands, nothing wraps.
    Canvas dst(3, 3);
    EXPECT_TRUE(BitBlt(dst.dc(), -3, -3, 4, 4, src.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(dst.at(0, 0), RGB(4, 5, 6));
    EXPECT_EQ(dst.at(1, 1), kWhite);
    EXPECT_EQ(dst.at(2, 2), kWhite);
  }
  {
    // Source rectangle running past the source bitmap copies only what exists.
    Canvas dst(4, 4);
    EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 4, src.dc(), 3, 3, SRCCOPY));
    EXPECT_EQ(dst.at(0, 0), RGB(4, 5, 6));
    EXPECT_EQ(dst.at(1, 0), kWhite);
    EXPECT_EQ(dst.at(0, 1), kWhite);
  }
  {
    // A clip rectangle on the destination limits the copy.
    Canvas dst(4, 4);
    IntersectClipRect(dst.dc(), 0, 0, 2, 2);
    BitBlt(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(dst.at(1, 1), RGB(10, 20, 30));
    EXPECT_EQ(dst.at(2, 2), kWhite);
    RECT box;
    EXPECT_EQ(GetClipBox(dst.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 2);
  }
}

TEST(BitBlt, OverlappingCopyWithinOneBitmap) {
  Canvas c(4, 1);
  for (int x = 0; x < 4; ++x) Put(c, x, 0, RGB(x * 10, 0, 0));
  BitBlt(c.dc(), 1, 0, 3, 1, c.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(c.at(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(c.at(1, 0), RGB(0, 0, 0));
  EXPECT_EQ(c.at(2, 0), RGB(10, 0, 0));
  EXPECT_EQ(c.at(3, 0), RGB(20, 0, 0));
}

TEST(BitBlt, RasterOperations) {
  const COLORREF s = RGB(0xF0, 0x0F, 0x55), d = RGB(0x3C, 0xFF, 0x00), p = RGB(0x12, 0x34, 0x56);
  struct Case {
    const char* name;
    DWORD rop;
    COLORREF expect;
  } cases[] = {
      {"SRCCOPY", SRCCOPY, s},
      {"SRCAND", SRCAND, RGB(0x30, 0x0F, 0x00)},
      {"SRCPAINT", SRCPAINT, RGB(0xFC, 0xFF, 0x55)},
      {"SRCINVERT", SRCINVERT, RGB(0xCC, 0xF0, 0x55)},
      {"NOTSRCCOPY", NOTSRCCOPY, RGB(0x0F, 0xF0, 0xAA)},
      {"DSTINVERT", DSTINVERT, RGB(0xC3, 0x00, 0xFF)},
      {"PATCOPY", PATCOPY, p},
      {"PATINVERT", PATINVERT, RGB(0x3C ^ 0x12, 0xFF ^ 0x34, 0x00 ^ 0x56)},
      {"BLACKNESS", BLACKNESS, kBlack},
      {"WHITENESS", WHITENESS, kWhite},
      {"MERGECOPY", MERGECOPY, RGB(0x10, 0x04, 0x54)},
  };
  Canvas src(1, 1, s);
  for (const auto& c : cases) {
    Canvas dst(1, 1, d);
    HBRUSH brush = CreateSolidBrush(p);
    HGDIOBJ old = SelectObject(dst.dc(), brush);
    EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, c.rop)) << c.name;
    EXPECT_EQ(dst.at(0, 0), c.expect) << c.name;
    SelectObject(dst.dc(), old);
    DeleteObject(brush);
  }
}

TEST(BitBlt, ColourToMonochromeUsesTheSourceBackground) {
  // Building a mask: pixels of the source's background colour become white, others black.
  Canvas src(2, 1, kMagenta);
  Put(src, 1, 0, RGB(0, 0, 255));
  HDC mono_dc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateBitmap(2, 1, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(mono_dc, mono);
  SetBkColor(src.dc(), kMagenta);
  BitBlt(mono_dc, 0, 0, 2, 1, src.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(mono_dc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(mono_dc, 1, 0), kBlack);

  // And back: black draws in the text colour, white in the background colour.
  Canvas dst(2, 1);
  SetTextColor(dst.dc(), RGB(1, 2, 3));
  SetBkColor(dst.dc(), RGB(7, 8, 9));
  BitBlt(dst.dc(), 0, 0, 2, 1, mono_dc, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.at(0, 0), RGB(7, 8, 9));
  EXPECT_EQ(dst.at(1, 0), RGB(1, 2, 3));
  SelectObject(mono_dc, old);
  DeleteObject(mono);
  DeleteDC(mono_dc);
}

TEST(BitBlt, MemoryDcStartsMonochrome) {
  // The classic trap: a bitmap made compatible with a fresh memory DC is monochrome.
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(mem, 4, 4);
  BITMAP info{};
  ASSERT_EQ(GetObjectA(bmp, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmBitsPixel, 1);
  EXPECT_EQ(info.bmWidth, 4);
  DeleteObject(bmp);
  DeleteDC(mem);
}

TEST(TransparentBlt, LeavesKeyColourPixelsUntouched) {
  // An image strip of two 2 x 2 images on magenta; image 1 is drawn.
  Canvas strip(4, 2, kMagenta);
  Put(strip, 2, 0, RGB(0, 128, 0));
  Put(strip, 3, 1, RGB(0, 0, 128));
  Canvas dst(2, 2, RGB(50, 60, 70));
  EXPECT_TRUE(TransparentBlt(dst.dc(), 0, 0, 2, 2, strip.dc(), 2, 0, 2, 2, kMagenta));
  EXPECT_EQ(dst.at(0, 0), RGB(0, 128, 0));
  EXPECT_EQ(dst.at(1, 1), RGB(0, 0, 128));
  EXPECT_EQ(dst.at(1, 0), RGB(50, 60, 70));
  EXPECT_EQ(dst.at(0, 1), RGB(50, 60, 70));

  // Stretched to twice the size, the key stays transparent.
  Canvas big(4, 4, RGB(50, 60, 70));
  TransparentBlt(big.dc(), 0, 0, 4, 4, strip.dc(), 2, 0, 2, 2, kMagenta);
  EXPECT_EQ(big.at(1, 1), RGB(0, 128, 0));
  EXPECT_EQ(big.at(3, 0), RGB(50, 60, 70));
  EXPECT_FALSE(TransparentBlt(big.dc(), 0, 0, -4, 4, strip.dc(), 0, 0, 2, 2, kMagenta));
}

TEST(StretchBlt, MirrorsWithNegativeWidth) {
  Canvas src(3, 1);
  for (int x = 0; x < 3; ++x) Put(src, x, 0, RGB(x, 0, 0));
  Canvas dst(3, 1);
  // A negative width covers the columns to the left of x: [x - 3, x).
  StretchBlt(dst.dc(), 3, 0, -3, 1, src.dc(), 0, 0, 3, 1, SRCCOPY);
  EXPECT_EQ(dst.at(0, 0), RGB(2, 0, 0));
  EXPECT_EQ(dst.at(2, 0), RGB(0, 0, 0));
}

TEST(BitBlt, DeadHandlesFail) {
  Canvas dst(1, 1);
  EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 1, 1, reinterpret_cast<HDC>(0x1234), 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(nullptr, 0, 0, 1, 1, dst.dc(), 0, 0, SRCCOPY));
}

}  // namespace
