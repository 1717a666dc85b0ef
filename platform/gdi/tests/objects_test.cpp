/*
 * Objects and DCs: stock objects, selection and deletion rules, saved DC states, object
 * descriptions and the classic system colours.
 */
#include <gtest/gtest.h>

#include "gdi_test_support.h"

using gditest::Canvas;

namespace {

// The tests follow handles through their lifetime: what GetObjectType says of a handle before and
// after DeleteObject, and which calls refuse it. Stock objects and system-colour brushes report a
// successful deletion yet live on, while a brush in use goes only once it is deselected. A Canvas
// supplies the DC, with its own bitmap already selected by the constructor, and the bitmap tests
// depend on that. Other tests cover saved DC states, the structures GetObjectA fills, and fixed
// display values.
TEST(Objects, StockObjectsAreSharedAndSurviveDeletion) {
  struct Case {
    int index;
    DWORD type;
  } cases[] = {{WHITE_BRUSH, OBJ_BRUSH}, {BLACK_PEN, OBJ_PEN},         {NULL_PEN, OBJ_PEN},
               {SYSTEM_FONT, OBJ_FONT},  {DEFAULT_GUI_FONT, OBJ_FONT}, {DEFAULT_PALETTE, OBJ_PAL},
               {NULL_BRUSH, OBJ_BRUSH},  {ANSI_VAR_FONT, OBJ_FONT}};
  for (const auto& c : cases) {
    HGDIOBJ h = GetStockObject(c.index);
    ASSERT_NE(h, nullptr) << c.index;
    EXPECT_EQ(GetStockObject(c.index), h);
    EXPECT_EQ(GetObjectType(h), c.type) << c.index;
    EXPECT_TRUE(DeleteObject(h));
    EXPECT_EQ(GetObjectType(h), c.type) << "stock objects are never deleted";
  }
  // Index 9 is a gap in the stock numbering, between NULL_PEN (8) and OEM_FIXED_FONT (10).
  EXPECT_EQ(GetStockObject(9), nullptr);
  LOGBRUSH lb{};
  GetObjectA(GetStockObject(LTGRAY_BRUSH), sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
}

TEST(Objects, SelectionReturnsThePreviousObjectAndDefersDeletion) {
  Canvas canvas(2, 2);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(canvas.dc(), red);
  EXPECT_EQ(old, GetStockObject(WHITE_BRUSH));
  // Deleting a selected brush succeeds but the DC keeps drawing with it until let go.
  EXPECT_TRUE(DeleteObject(red));
  Rectangle(canvas.dc(), 0, 0, 2, 2);
  EXPECT_EQ(GetObjectType(red), static_cast<DWORD>(OBJ_BRUSH));
  SelectObject(canvas.dc(), old);
  // Putting the old brush back releases the last use, and the deletion asked for earlier takes
  // effect. From then on the handle has no type and cannot be selected.
  EXPECT_EQ(GetObjectType(red), 0u);
  EXPECT_EQ(SelectObject(canvas.dc(), red), nullptr);

  // A bitmap in a DC cannot be deleted, nor selected into a second DC.
  HDC other = CreateCompatibleDC(canvas.dc());
  // The Canvas constructor selected this bitmap, so it counts as in use for both checks.
  EXPECT_FALSE(DeleteObject(canvas.bitmap()));
  EXPECT_EQ(SelectObject(other, canvas.bitmap()), nullptr);
  DeleteDC(other);
  EXPECT_EQ(GetObjectType(canvas.dc()), static_cast<DWORD>(OBJ_MEMDC));
}

TEST(Objects, SaveAndRestoreDc) {
  Canvas canvas(4, 4);
  HDC dc = canvas.dc();
  SetTextColor(dc, RGB(1, 1, 1));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  int level = SaveDC(dc);
  EXPECT_EQ(level, 1);
  SelectObject(dc, pen);
  SetTextColor(dc, RGB(2, 2, 2));
  IntersectClipRect(dc, 0, 0, 1, 1);
  EXPECT_EQ(SaveDC(dc), 2);
  // A negative level counts back from the latest save, so -2 returns to the state of the first
  // SaveDC and drops both levels. Using -1 would restore the second save, with the red pen, the
  // changed text colour and the 1 x 1 clip still in place.
  EXPECT_TRUE(RestoreDC(dc, -2));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 1, 1));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  RECT box;
  GetClipBox(dc, &box);
  // The clip is the whole 4-pixel width again, not the single pixel set after the first save.
  EXPECT_EQ(box.right, 4);
  EXPECT_FALSE(RestoreDC(dc, 1)) << "nothing saved any more";
  EXPECT_TRUE(DeleteObject(pen));
}

TEST(Objects, DescriptionsOfFontsPensAndBitmaps) {
  HFONT font =
      CreateFontA(-11, 0, 0, 0, FW_BOLD, 1, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, "Arial");
  LOGFONTA lf{};
  // GetObjectA returns the number of bytes it wrote, so comparing with the structure size shows
  // that it was filled completely.
  EXPECT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_STREQ(lf.lfFaceName, "Arial");
  DeleteObject(font);

  HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
  LOGPEN lp{};
  GetObjectA(pen, sizeof lp, &lp);
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DOT));
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  DeleteObject(pen);

  Canvas canvas(5, 3);
  BITMAP bm{};
  EXPECT_EQ(GetObjectA(canvas.bitmap(), sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 5);
  EXPECT_EQ(bm.bmHeight, 3);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  // 0x77 is no object's handle, and the call answers 0 bytes.
  EXPECT_EQ(GetObjectA(reinterpret_cast<HGDIOBJ>(0x77), sizeof bm, &bm), 0);
}

TEST(SysColors, ClassicScheme) {
  struct Case {
    int index;
    COLORREF color;
  } cases[] = {
      {COLOR_BTNFACE, RGB(192, 192, 192)},      {COLOR_BTNSHADOW, RGB(128, 128, 128)},
      {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}, {COLOR_3DDKSHADOW, RGB(0, 0, 0)},
      {COLOR_WINDOW, RGB(255, 255, 255)},       {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
      {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},    {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
      {COLOR_BACKGROUND, RGB(0, 128, 128)},     {COLOR_INFOBK, RGB(255, 255, 225)},
      {COLOR_GRAYTEXT, RGB(128, 128, 128)},     {COLOR_APPWORKSPACE, RGB(128, 128, 128)},
  };
  for (const auto& c : cases) EXPECT_EQ(GetSysColor(c.index), c.color) << c.index;

  // The system-colour brushes paint the colour and cannot be deleted.
  Canvas canvas(2, 1);
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
  // The two rectangles cover one pixel each, so the real brush and the colour index are checked
  // separately.
  RECT r{0, 0, 1, 1};
  FillRect(canvas.dc(), &r, face);
  EXPECT_EQ(canvas.at(0, 0), RGB(192, 192, 192));
  // A colour index + 1 in place of a brush.
  RECT r2{1, 0, 2, 1};
  FillRect(canvas.dc(), &r2, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
  // The index is passed plus one because index 0 would otherwise look like a null brush.
  EXPECT_EQ(canvas.at(1, 0), RGB(0, 0, 128));
  EXPECT_TRUE(DeleteObject(face));
  EXPECT_EQ(GetObjectType(face), static_cast<DWORD>(OBJ_BRUSH));
}

TEST(Objects, DeviceCapsOfTheDisplay) {
  Canvas canvas(1, 1);
  EXPECT_EQ(GetDeviceCaps(canvas.dc(), LOGPIXELSY), 96);
  EXPECT_GT(GetDeviceCaps(canvas.dc(), HORZRES), 0);
  EXPECT_GE(GetDeviceCaps(canvas.dc(), BITSPIXEL), 15);
  // Without RC_PALETTE the display shows colours directly, in line with the depth of at least 15
  // bits checked above.
  EXPECT_FALSE(GetDeviceCaps(canvas.dc(), RASTERCAPS) & RC_PALETTE);
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 0);
}

}  // namespace
