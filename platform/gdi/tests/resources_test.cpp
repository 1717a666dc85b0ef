/*
 * Pictures from resources and files: registered bitmaps through LoadBitmapA and LoadImageA,
 * the standard icons, registered icons with their masks, and icons built from bitmaps.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "gdi_test_support.h"
#include "w32test/fresh_machine.h"

using gditest::Canvas;
using gditest::MakeDib;
using gditest::Ref;

namespace {

// Pictures are registered as raw bytes under a module handle and a number, then loaded through the
// ordinary calls and checked by drawing them. Module returns a fixed handle value that serves as
// the key on both sides. Registrations outlast a single call, so the Resources fixture clears them
// after each test. Bitmaps returned by the load calls belong to the test and are deleted, whereas
// loaded icons are shared and keep their handle.
HINSTANCE Module() {
  return reinterpret_cast<HINSTANCE>(0x400000);
}

class Resources : public ::testing::Test {
 protected:
  // Clearing in the destructor also covers tests that leave early through a failed ASSERT.
  ~Resources() override { w32::gdi::clear_resource_pictures(); }
};

TEST_F(Resources, LoadBitmapFromARegisteredStrip) {
  // A 4-bit strip of two 2 x 1 images: magenta background, one coloured pixel each.
  std::vector<uint32_t> table(16, 0);
  table[0] = 0xFF00FF;
  table[1] = 0x00FF00;
  table[2] = 0xC0C0C0;
  // The row reads green, magenta, magenta, light grey. The table has all 16 entries because
  // biClrUsed stays 0, which means a full table at 4 bits.
  auto dib = MakeDib(4, 1, 4, {1, 0, 0, 2}, table);
  ASSERT_TRUE(
      w32::gdi::register_resource_bitmap(Module(), 185, dib.bytes.data(), dib.bytes.size()));
  // Twenty bytes do not even hold the 40-byte header, so the registration is refused.
  EXPECT_FALSE(w32::gdi::register_resource_bitmap(Module(), 186, dib.bytes.data(), 20));

  HBITMAP bmp = LoadBitmapA(Module(), MAKEINTRESOURCEA(185));
  ASSERT_NE(bmp, nullptr);
  BITMAP bm{};
  GetObjectA(bmp, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 4);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 255));

  // The strip drawn with magenta as the transparent colour.
  Canvas target(2, 1, RGB(1, 1, 1));
  TransparentBlt(target.dc(), 0, 0, 2, 1, dc, 2, 0, 2, 1, RGB(255, 0, 255));
  // Copying starts at source column 2, the strip's second image. Its magenta pixel is skipped and
  // leaves the canvas colour, while the grey one, 0xC0C0C0, is copied.
  EXPECT_EQ(target.at(0, 0), RGB(1, 1, 1));
  EXPECT_EQ(target.at(1, 0), RGB(192, 192, 192));
  SelectObject(dc, old);
  DeleteObject(bmp);

  // Mapping the 3-D greys follows the system colours.
  HANDLE mapped = LoadImageA(Module(), MAKEINTRESOURCEA(185), IMAGE_BITMAP, 0, 0,
                             LR_LOADMAP3DCOLORS | LR_CREATEDIBSECTION);
  ASSERT_NE(mapped, nullptr);
  DIBSECTION ds{};
  EXPECT_EQ(GetObjectA(mapped, sizeof ds, &ds), static_cast<int>(sizeof ds));
  // LR_CREATEDIBSECTION keeps the picture's own 4-bit format instead of converting it to the
  // display's.
  EXPECT_EQ(ds.dsBmih.biBitCount, 4);
  old = SelectObject(dc, mapped);
  // Column 3 holds RGB(192, 192, 192), the grey that the mapping flag ties to COLOR_3DFACE.
  EXPECT_EQ(GetPixel(dc, 3, 0), GetSysColor(COLOR_3DFACE));
  SelectObject(dc, old);
  DeleteObject(mapped);

  // Sized on loading.
  HANDLE wide = LoadImageA(Module(), "#185", IMAGE_BITMAP, 8, 2, 0);
  ASSERT_NE(wide, nullptr);
  GetObjectA(wide, sizeof bm, &bm);
  // "#185" is the text form of the numeric id, and the size asked for replaces the strip's own 4 x
  // 1.
  EXPECT_EQ(bm.bmWidth, 8);
  EXPECT_EQ(bm.bmHeight, 2);
  DeleteObject(wide);
  DeleteDC(dc);

  EXPECT_EQ(LoadBitmapA(Module(), MAKEINTRESOURCEA(999)), nullptr);
  EXPECT_EQ(LoadBitmapA(Module(), "NAMED"), nullptr);
}

TEST_F(Resources, LoadImageFromABmpFile) {
  w32test::FreshMachine machine;
  auto dib = MakeDib(2, 2, 24, {0x112233, 0x445566, 0x778899, 0xAABBCC});
  // A BMP file is a 14-byte header followed by the packed DIB, so offsets within the DIB move by
  // 14. Here the pixels start at 14 + 40 = 54 and the file is 70 bytes long.
  BITMAPFILEHEADER fh{0x4D42, static_cast<DWORD>(14 + dib.bytes.size()), 0, 0,
                      static_cast<DWORD>(14 + dib.bits_offset)};
  std::string bytes(reinterpret_cast<const char*>(&fh), sizeof fh);
  bytes.append(reinterpret_cast<const char*>(dib.bytes.data()), dib.bytes.size());
  machine.write_file("C:\\PIC0.BMP", bytes);
  HANDLE bmp = LoadImageA(nullptr, "C:\\PIC0.BMP", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  ASSERT_NE(bmp, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  EXPECT_EQ(GetPixel(dc, 1, 1), Ref(0xAABBCC));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bmp);
  // The two signature letters are swapped, so the file exists but is not a bitmap.
  machine.write_file("C:\\BAD.BMP", "MB0123456789abcdef");
  EXPECT_EQ(LoadImageA(nullptr, "C:\\BAD.BMP", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImageA(nullptr, "C:\\NONE.BMP", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

TEST_F(Resources, StandardIconsDrawWithTransparentCorners) {
  for (LPCSTR id :
       {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK, IDI_WINLOGO}) {
    HICON icon = LoadIconA(nullptr, id);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconA(nullptr, id), icon) << "shared";
    Canvas c(32, 32, RGB(0, 128, 128));
    EXPECT_TRUE(DrawIcon(c.dc(), 0, 0, icon));
    EXPECT_EQ(c.at(0, 0), RGB(0, 128, 128));
    RECT ink = c.Ink(RGB(0, 128, 128));
    // The canvas colour serves as background, so Ink measures only what the icon painted: more
    // than 20 of its 32 columns, though the corner stays clear.
    EXPECT_GT(ink.right - ink.left, 20);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(LoadIconA(nullptr, id), icon) << "shared icons outlive DestroyIcon";
  }
  EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
}

TEST_F(Resources, RegisteredIconUsesItsAndMask) {
  // A 2 x 2 icon image: 24-bit colour rows, then the AND mask (1 = transparent).
  auto colour = MakeDib(2, 2, 24, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(colour.bytes.data());
  // An icon image states twice its real height, 2 colour rows plus 2 mask rows.
  h->biHeight = 4;
  // Each mask row is one bit per pixel, leftmost pixel in the highest bit, padded to four bytes.
  // 0x40 therefore marks the pixel at x = 1.
  std::vector<uint8_t> image = colour.bytes;
  // Mask rows bottom-up: bottom row opaque, top row's right pixel transparent.
  image.insert(image.end(), {0x00, 0, 0, 0, 0x40, 0, 0, 0});
  ASSERT_TRUE(w32::gdi::register_resource_icon(Module(), 128, image.data(), image.size()));
  HICON icon = LoadIconA(Module(), MAKEINTRESOURCEA(128));
  ASSERT_NE(icon, nullptr);
  Canvas c(4, 4, RGB(9, 9, 9));
  EXPECT_TRUE(DrawIconEx(c.dc(), 0, 0, icon, 4, 4, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(c.at(0, 0), RGB(255, 0, 0));
  // At 4 x 4 each icon pixel covers a 2 x 2 block, so (3, 0) belongs to the masked top-right pixel
  // and (3, 3) to the white one at the bottom right.
  EXPECT_EQ(c.at(3, 0), RGB(9, 9, 9));
  EXPECT_EQ(c.at(3, 3), RGB(255, 255, 255));
  EXPECT_EQ(LoadImageA(Module(), MAKEINTRESOURCEA(128), IMAGE_ICON, 0, 0, 0), icon);
}

TEST_F(Resources, IconFromBitmaps) {
  Canvas colour(2, 1, RGB(0, 0, 255));
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, nullptr);
  HDC mdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mdc, mask);
  SetPixel(mdc, 1, 0, RGB(255, 255, 255));  // transparent
  SelectObject(mdc, old);
  DeleteDC(mdc);
  ICONINFO ii{TRUE, 0, 0, mask, colour.bitmap()};
  HICON icon = CreateIconIndirect(&ii);
  ASSERT_NE(icon, nullptr);
  Canvas c(2, 1, RGB(7, 7, 7));
  // Zero width and height without DI_DEFAULTSIZE mean the icon's own size, 2 x 1.
  DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(c.at(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(c.at(1, 0), RGB(7, 7, 7));
  ICONINFO back{};
  ASSERT_TRUE(GetIconInfo(icon, &back));
  EXPECT_TRUE(back.fIcon);
  // GetIconInfo hands out new bitmaps that the caller must delete; the test's own mask is deleted
  // separately at the end.
  DeleteObject(back.hbmColor);
  DeleteObject(back.hbmMask);
  EXPECT_TRUE(DestroyIcon(icon));
  // An icon made by CreateIconIndirect is not shared, so the first DestroyIcon really ends it and
  // the second finds no icon.
  EXPECT_FALSE(DestroyIcon(icon));
  DeleteObject(mask);
}

}  // namespace
