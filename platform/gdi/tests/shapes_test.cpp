/*
 * Lines, rectangles and 3-D edges by the platform's pixel rules: lines leave out their last
 * point, rectangles end one pixel inside their right and bottom, edges put the corners in
 * the bottom-right colour.
 */
#include <gtest/gtest.h>

#include "gdi_test_support.h"

using gditest::Canvas;

namespace {

const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

TEST(Lines, LineToLeavesOutTheEndPoint) {
  Canvas c(10, 10);
  MoveToEx(c.dc(), 1, 1, nullptr);
  // A line from x 1 to x 5 paints x 1 to 4, yet the current position still becomes (5,1).
  LineTo(c.dc(), 5, 1);
  EXPECT_EQ(c.at(1, 1), kBlack);
  EXPECT_EQ(c.at(4, 1), kBlack);
  EXPECT_EQ(c.at(5, 1), kWhite);
  POINT p;
  GetCurrentPositionEx(c.dc(), &p);
  EXPECT_EQ(p.x, 5);
  // This segment starts on (5,1), the pixel the first line left out, so a chain of LineTo calls
  // paints the joint once and has no gap.
  LineTo(c.dc(), 5, 5);  // continues down from the current position
  EXPECT_EQ(c.at(5, 1), kBlack);
  EXPECT_EQ(c.at(5, 4), kBlack);
  EXPECT_EQ(c.at(5, 5), kWhite);
  // R2_NOT inverts what is already there and ignores the pen colour. The line covers x 0 to 2:
  // (0,1) was white and turns black, while (1,1) was painted black above and turns white.
  SetROP2(c.dc(), R2_NOT);
  MoveToEx(c.dc(), 0, 1, nullptr);
  LineTo(c.dc(), 3, 1);
  EXPECT_EQ(c.at(0, 1), kBlack);
  EXPECT_EQ(c.at(1, 1), kWhite) << "R2_NOT inverts the line's pixels";
}

TEST(Shapes, RectangleWithAndWithoutPen) {
  Canvas c(10, 10);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(c.dc(), red);
  // The default black pen draws the border on pixels 1 and 4, and the brush fills the 2 to 3
  // interior.
  Rectangle(c.dc(), 1, 1, 5, 5);
  EXPECT_EQ(c.at(1, 1), kBlack);
  EXPECT_EQ(c.at(4, 4), kBlack);
  EXPECT_EQ(c.at(2, 2), RGB(255, 0, 0));
  EXPECT_EQ(c.at(5, 5), kWhite);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  // With the null pen, a box from 6 to 9 fills pixels 6 and 7. Pixel 8, where a border would have
  // gone, stays untouched.
  Rectangle(c.dc(), 6, 6, 9, 9);
  EXPECT_EQ(c.at(6, 6), RGB(255, 0, 0));
  EXPECT_EQ(c.at(7, 7), RGB(255, 0, 0));
  EXPECT_EQ(c.at(8, 8), kWhite) << "without a pen the fill ends one pixel short";
  // The brush has to leave the DC before DeleteObject, since a selected object must not be
  // deleted.
  SelectObject(c.dc(), old);
  DeleteObject(red);
}

TEST(Shapes, EllipseIsSymmetricAndFilled) {
  Canvas c(13, 13);
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  Ellipse(c.dc(), 0, 0, 12, 12);
  EXPECT_EQ(c.at(6, 6), kBlack);
  EXPECT_EQ(c.at(0, 0), kWhite);
  // The box 0 to 12 covers columns 0 to 11, so column x mirrors column 11 - x: 0 pairs with 11 and
  // 5 with 6.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(c.at(x, y), c.at(11 - x, y)) << x << "," << y;
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
}

// Each case names the colours of two nested one-pixel edges, the top-left and bottom-right sides
// of the outer one first, then those of the inner one.
TEST(Edges, RaisedAndSunkenColours) {
  struct Case {
    UINT edge;
    COLORREF outer_tl, outer_br, inner_tl, inner_br;
  } cases[] = {
      {EDGE_RAISED, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW),
       GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW)},
      {EDGE_SUNKEN, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT),
       GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT)},
      {EDGE_ETCHED, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT),
       GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW)},
  };
  for (const auto& c : cases) {
    Canvas canvas(8, 8, RGB(1, 2, 3));
    RECT r{0, 0, 8, 8};
    // BF_ADJUST shrinks r by both edges, from 0..8 to 2..6 on each axis. BF_MIDDLE fills what
    // remains with the face colour, which the check at (3,3) relies on.
    EXPECT_TRUE(DrawEdge(canvas.dc(), &r, c.edge, BF_RECT | BF_ADJUST | BF_MIDDLE));
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.bottom, 6);
    EXPECT_EQ(canvas.at(0, 0), c.outer_tl) << c.edge;
    EXPECT_EQ(canvas.at(7, 7), c.outer_br) << c.edge;
    EXPECT_EQ(canvas.at(7, 0), c.outer_br) << "top-right corner is bottom-right colour";
    EXPECT_EQ(canvas.at(0, 7), c.outer_br) << "bottom-left corner too";
    EXPECT_EQ(canvas.at(1, 1), c.inner_tl) << c.edge;
    EXPECT_EQ(canvas.at(6, 6), c.inner_br) << c.edge;
    EXPECT_EQ(canvas.at(3, 3), GetSysColor(COLOR_3DFACE));
  }
}

TEST(Edges, FocusRectangleUndoesItself) {
  Canvas c(10, 6, RGB(192, 192, 192));
  RECT r{1, 1, 9, 5};
  // The focus rectangle is drawn by XOR, so the same call with the same rectangle restores the
  // pixels. Ink's right side is 0 when nothing differs from the given background.
  DrawFocusRect(c.dc(), &r);
  EXPECT_NE(c.Ink(RGB(192, 192, 192)).right, 0);
  EXPECT_EQ(c.at(4, 3), RGB(192, 192, 192));
  DrawFocusRect(c.dc(), &r);
  EXPECT_EQ(c.Ink(RGB(192, 192, 192)).right, 0);
  // FrameRect paints a one-pixel border inside the rectangle: columns 1 and 8, rows 1 and 4. The
  // point (9,5) is already outside.
  FrameRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.at(1, 1), kBlack);
  EXPECT_EQ(c.at(8, 4), kBlack);
  EXPECT_EQ(c.at(2, 2), RGB(192, 192, 192));
  EXPECT_EQ(c.at(9, 5), RGB(192, 192, 192));
}

TEST(Shapes, HatchAndPatternBrushes) {
  Canvas c(8, 8);
  HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, RGB(0, 0, 255));
  // In transparent mode the gaps between hatch lines keep the pixels below them instead of taking
  // the background colour.
  SetBkMode(c.dc(), TRANSPARENT);
  RECT r{0, 0, 8, 8};
  FillRect(c.dc(), &r, hatch);
  int blue = 0;
  // The comparison adds 0 or 1 for each row, so blue counts the hatch lines crossing column 0.
  for (int y = 0; y < 8; ++y) blue += c.at(0, y) == RGB(0, 0, 255);
  EXPECT_EQ(blue, 1);
  EXPECT_EQ(c.at(0, 0), kWhite);
  DeleteObject(hatch);

  // A 2 x 2 checker pattern tiles from the brush origin.
  Canvas pat(2, 2, kBlack);
  SetPixel(pat.dc(), 0, 0, kWhite);
  SetPixel(pat.dc(), 1, 1, kWhite);
  HBRUSH checker = CreatePatternBrush(pat.bitmap());
  FillRect(c.dc(), &r, checker);
  // The pattern pixel is the position modulo 2: (2,2) maps to the white (0,0), and (3,2) to the
  // black (1,0).
  EXPECT_EQ(c.at(2, 2), kWhite);
  EXPECT_EQ(c.at(3, 2), kBlack);
  DeleteObject(checker);
}

}  // namespace
