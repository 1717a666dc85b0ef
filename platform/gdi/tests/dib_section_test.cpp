/*
 * DIB sections and the DIB transfer calls: the caller's bits and gdi's drawing stay in step,
 * and GetDIBits/SetDIBits read and write rows in the formats asked for.
 */
#include <gtest/gtest.h>

#include "gdi_test_support.h"

using gditest::Canvas;
using gditest::Ref;

namespace {

// The section tests write through the caller's pointer and read through a DC, then go the other
// way, to show that both reach the same pixels. The transfer tests copy a Canvas out with
// GetDIBits and back in with SetDIBits, once per bit count. Info supplies their headers: a
// positive height makes the rows bottom-up, and the fields left at zero mean uncompressed pixels.
// Clean-up follows a fixed order, because a bitmap still selected into a DC cannot be deleted:
// restore the old object, delete the DC, then delete the bitmap.
BITMAPINFO Info(int w, int h, int bpp) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = static_cast<WORD>(bpp);
  return bi;
}

TEST(DibSection, BitsAndDrawingStayInStep) {
  BITMAPINFO bi = Info(4, 2, 24);
  void* raw = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &raw, nullptr, 0);
  ASSERT_NE(section, nullptr);
  ASSERT_NE(raw, nullptr);
  auto* bits = static_cast<uint8_t*>(raw);
  // Bottom-up, 12 bytes a row: the first bytes are the bottom-left pixel (blue, green, red).
  bits[0] = 0x30;
  bits[1] = 0x20;
  bits[2] = 0x10;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, section);
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0x10, 0x20, 0x30));
  SetPixel(dc, 3, 0, RGB(0xAA, 0xBB, 0xCC));
  // Byte 12 starts the upper row and pixel 3 lies 9 bytes into it, so 12 + 9 is its blue byte and
  // 12 + 11 its red.
  EXPECT_EQ(bits[12 + 9], 0xCC);
  EXPECT_EQ(bits[12 + 11], 0xAA);

  Canvas dst(4, 2);
  BitBlt(dst.dc(), 0, 0, 4, 2, dc, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.at(0, 1), RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(dst.at(3, 0), RGB(0xAA, 0xBB, 0xCC));

  DIBSECTION ds{};
  EXPECT_EQ(GetObjectA(section, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmBits, raw);
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 12);
  EXPECT_EQ(ds.dsBmih.biBitCount, 24);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(section);
}

TEST(DibSection, EightBitSectionMapsDrawingToItsTable) {
  std::vector<uint8_t> buf(sizeof(BITMAPINFOHEADER) + 4 * 2);
  BITMAPINFOHEADER h{sizeof h, 2, 1, 1, 8, BI_RGB, 0, 0, 0, 2, 0};
  std::memcpy(buf.data(), &h, sizeof h);
  // RGBQUAD lists blue, green, red, so entry 1 is pure red.
  const RGBQUAD table[2] = {{0, 0, 0, 0}, {0, 0, 255, 0}};
  std::memcpy(buf.data() + sizeof h, table, sizeof table);
  void* raw = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(buf.data()),
                                     DIB_RGB_COLORS, &raw, nullptr, 0);
  ASSERT_NE(section, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, section);
  SetPixel(dc, 1, 0, RGB(250, 10, 10));
  // RGB(250, 10, 10) is not in the table. Red is far nearer than black, so index 1 is stored and
  // reading back gives the table's 255, 0, 0.
  EXPECT_EQ(static_cast<uint8_t*>(raw)[1], 1) << "nearest table entry";
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 0));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(section);
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &raw, nullptr, 0), nullptr);
  // raw still held the deleted section's pointer, so this shows that a failed call clears it.
  EXPECT_EQ(raw, nullptr);
}

TEST(DibTransfer, GetAndSetDibitsRoundTrip) {
  Canvas canvas(3, 2);
  SetPixel(canvas.dc(), 0, 0, RGB(1, 2, 3));
  SetPixel(canvas.dc(), 2, 1, RGB(4, 5, 6));
  struct Case {
    int bpp;
    // Bytes per row for three pixels, padded to four: 9 becomes 12 at 24 bits, 12 stays at 32, and
    // 6 becomes 8 at 16.
    size_t stride;
  } cases[] = {{24, 12}, {32, 12}, {16, 8}};
  for (const auto& c : cases) {
    BITMAPINFO bi = Info(3, 2, c.bpp);
    std::vector<uint8_t> bits(c.stride * 2, 0xEE);
    EXPECT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 2, bits.data(), &bi, DIB_RGB_COLORS), 2)
        << c.bpp;
    // Info left this field at zero; GetDIBits fills it in, and the same header then goes to
    // SetDIBits.
    EXPECT_EQ(bi.bmiHeader.biSizeImage, c.stride * 2);
    Canvas back(3, 2, RGB(9, 9, 9));
    EXPECT_EQ(SetDIBits(back.dc(), back.bitmap(), 0, 2, bits.data(), &bi, DIB_RGB_COLORS), 2);
    // Sixteen bits keep only the top five of each channel, so values from 1 to 6 all become 0 and
    // cannot survive the trip. White comes back as 31 << 3 = 248.
    if (c.bpp != 16) {
      EXPECT_EQ(back.at(0, 0), RGB(1, 2, 3)) << c.bpp;
      EXPECT_EQ(back.at(2, 1), RGB(4, 5, 6)) << c.bpp;
    }
    EXPECT_EQ(back.at(1, 0),
              RGB(c.bpp == 16 ? 248 : 255, c.bpp == 16 ? 248 : 255, c.bpp == 16 ? 248 : 255))
        << c.bpp;
  }
  // Bottom-up: the first row of the 24-bit output is the bottom row.
  BITMAPINFO bi = Info(3, 2, 24);
  std::vector<uint8_t> bits(24);
  GetDIBits(canvas.dc(), canvas.bitmap(), 0, 2, bits.data(), &bi, DIB_RGB_COLORS);
  // Byte 6 is the blue of pixel 2 in the bottom row, drawn as RGB(4, 5, 6). Byte 12 opens the top
  // row with the blue of RGB(1, 2, 3).
  EXPECT_EQ(bits[6], 6);
  EXPECT_EQ(bits[12], 3);

  // Asking with no buffer and no bit count describes the bitmap.
  BITMAPINFO q{};
  q.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  EXPECT_NE(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 0, nullptr, &q, DIB_RGB_COLORS), 0);
  EXPECT_EQ(q.bmiHeader.biWidth, 3);
  EXPECT_EQ(q.bmiHeader.biHeight, 2);
  EXPECT_EQ(q.bmiHeader.biBitCount, 32);
}

TEST(DibTransfer, CreateDibitmapInitialises) {
  auto dib = gditest::MakeDib(2, 2, 24, {0x010203, 0x040506, 0x070809, 0x0A0B0C});
  // This canvas only lends its DC as the reference device; the new bitmap takes its 2 x 2 size
  // from the DIB header.
  Canvas screen(1, 1);
  HBITMAP bmp = CreateDIBitmap(screen.dc(), &dib.info()->bmiHeader, CBM_INIT, dib.bits(),
                               dib.info(), DIB_RGB_COLORS);
  ASSERT_NE(bmp, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  EXPECT_EQ(GetPixel(dc, 0, 0), Ref(0x010203));
  EXPECT_EQ(GetPixel(dc, 1, 1), Ref(0x0A0B0C));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bmp);
}

}  // namespace
