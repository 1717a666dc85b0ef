/*
 * Image lists: strips cut into images, masks from a colour or a mask bitmap, drawing with and
 * without transparency, and lists loaded from bitmap resources.
 */
#include <gtest/gtest.h>

#include "comctl_test_support.h"
#include "w32/user_draw.h"

namespace {

using comctl_test::make_bitmap;
using comctl_test::make_strip;

class ImageListTest : public w32test::MachineTest {
 protected:
  void SetUp() override {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 64;
    bi.bmiHeader.biHeight = -64;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    target_ = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                               nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, target_);
    RECT all{0, 0, 64, 64};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc_, &all, blue);
    DeleteObject(blue);
  }
  void TearDown() override {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(target_);
  }
  COLORREF at(int x, int y) { return GetPixel(dc_, x, y); }
  HBITMAP target_ = nullptr;
  uint32_t* bits_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST_F(ImageListTest, AStripWithAMaskColourDrawsOnlyItsShapes) {
  HIMAGELIST list = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR32, 4, 4);
  HBITMAP strip = make_strip(16, 3);
  EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 0);
  EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(255, 0, 255)),
            3);  // the first index of the new ones
  EXPECT_EQ(ImageList_GetImageCount(list), 6);
  int cx = 0, cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_EQ(cx, 16);

  ASSERT_TRUE(ImageList_Draw(list, 1, dc_, 10, 10, ILD_TRANSPARENT));
  EXPECT_EQ(at(18, 18), RGB(40, 0, 0));
  EXPECT_EQ(at(11, 11), RGB(0, 0, 255));  // the magenta is left out

  // A background colour fills the masked part in the normal style only.
  ImageList_SetBkColor(list, RGB(1, 2, 3));
  ImageList_Draw(list, 0, dc_, 30, 30, ILD_NORMAL);
  EXPECT_EQ(at(31, 31), RGB(1, 2, 3));
  ImageList_Draw(list, 0, dc_, 30, 10, ILD_TRANSPARENT);
  EXPECT_EQ(at(31, 11), RGB(0, 0, 255));

  EXPECT_FALSE(ImageList_Draw(list, 6, dc_, 0, 0, ILD_NORMAL));
  EXPECT_TRUE(ImageList_Remove(list, 0));
  EXPECT_EQ(ImageList_GetImageCount(list), 5);
  EXPECT_TRUE(ImageList_Remove(list, -1));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_TRUE(ImageList_Destroy(list));
  EXPECT_FALSE(ImageList_Destroy(list));  // a handle names nothing once destroyed
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  DeleteObject(strip);
}

TEST_F(ImageListTest, AMaskBitmapSaysWhatIsTransparent) {
  std::vector<COLORREF> image(8 * 8, RGB(200, 10, 10)), mask(8 * 8, RGB(0, 0, 0));
  for (int x = 0; x < 8; ++x) mask[x] = RGB(255, 255, 255);  // the top row is transparent
  HBITMAP bm = make_bitmap(8, 8, image), mb = make_bitmap(8, 8, mask);
  HIMAGELIST list = ImageList_Create(8, 8, ILC_MASK | ILC_COLOR32, 1, 1);
  EXPECT_EQ(ImageList_Add(list, bm, mb), 0);
  ImageList_Draw(list, 0, dc_, 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(at(3, 0), RGB(0, 0, 255));
  EXPECT_EQ(at(3, 1), RGB(200, 10, 10));
  // Without ILC_MASK nothing is transparent.
  HIMAGELIST opaque = ImageList_Create(8, 8, ILC_COLOR32, 1, 1);
  EXPECT_EQ(ImageList_Add(opaque, bm, mb), 0);
  ImageList_Draw(opaque, 0, dc_, 20, 0, ILD_TRANSPARENT);
  EXPECT_EQ(at(23, 0), RGB(200, 10, 10));
  // A strip narrower than one image adds nothing.
  HIMAGELIST wide = ImageList_Create(16, 8, ILC_MASK, 1, 1);
  EXPECT_EQ(ImageList_Add(wide, bm, nullptr), -1);
  for (HIMAGELIST l : {list, opaque, wide}) ImageList_Destroy(l);
  DeleteObject(bm);
  DeleteObject(mb);
}

TEST_F(ImageListTest, LoadsAStripFromABitmapResource) {
  // A packed 24-bit DIB, 2 images of 4 x 4: magenta with a white pixel at (1, 1) of each.
  std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + 8 * 3 * 4);
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
  h->biSize = sizeof *h;
  h->biWidth = 8;
  h->biHeight = 4;
  h->biPlanes = 1;
  h->biBitCount = 24;
  uint8_t* rows = dib.data() + sizeof *h;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t* p = rows + y * 24 + x * 3;
      bool white = (3 - y) == 1 && (x % 4) == 1;
      p[0] = white ? 255 : 255;
      p[1] = white ? 255 : 0;
      p[2] = white ? 255 : 255;
    }
  ASSERT_TRUE(w32::gdi::register_resource_bitmap(nullptr, 185, dib.data(), dib.size()));
  HIMAGELIST list = ImageList_LoadBitmap(nullptr, MAKEINTRESOURCEA(185), 4, 0, RGB(255, 0, 255));
  ASSERT_TRUE(list);
  EXPECT_EQ(ImageList_GetImageCount(list), 2);
  ImageList_Draw(list, 1, dc_, 40, 40, ILD_TRANSPARENT);
  EXPECT_EQ(at(41, 41), RGB(255, 255, 255));
  EXPECT_EQ(at(40, 40), RGB(0, 0, 255));
  ImageList_Destroy(list);
  EXPECT_EQ(ImageList_LoadBitmap(nullptr, MAKEINTRESOURCEA(999), 4, 0, CLR_NONE), nullptr);
  w32::gdi::clear_resource_pictures();
}

}  // namespace
