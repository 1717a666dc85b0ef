/*
 * DCs over surfaces, as the window manager makes them for windows: origin and clip, the
 * window they report, and the PNG form of a surface.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "gdi/surface.h"
#include "gdi_test_support.h"
#include "w32test/fresh_machine.h"

namespace gdi = w32::gdi;

namespace {

// The clip {5, 2, 15, 8} is in surface pixels with right and bottom exclusive, so the DC may touch
// x 5..14 and y 2..7 of the 20 x 10 surface.
TEST(SurfaceDc, DrawsAtItsOriginInsideItsClip) {
  auto surface = std::make_shared<gdi::Surface>();
  surface->resize(20, 10, 0x000000);
  HWND hwnd = reinterpret_cast<HWND>(0x10020);
  HDC dc = gdi::create_surface_dc(surface, POINT{5, 2}, RECT{5, 2, 15, 8}, hwnd);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(gdi::window_of_dc(dc), hwnd);
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_DC));

  // Larger than the surface on every side, so the clip alone decides which pixels the fill
  // reaches.
  RECT all{-100, -100, 100, 100};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(surface->at(5, 2), 0xFFFFFFu);
  EXPECT_EQ(surface->at(14, 7), 0xFFFFFFu);
  // These three probes sit one pixel outside the left, right and bottom edges of the clip.
  EXPECT_EQ(surface->at(4, 2), 0u);
  EXPECT_EQ(surface->at(15, 7), 0u);
  EXPECT_EQ(surface->at(5, 8), 0u);

  // Logical (0,0) is the origin; the clip box is reported in logical coordinates.
  SetPixel(dc, 1, 1, RGB(255, 0, 0));
  // Logical (1,1) plus the origin (5,2) is surface (6,3). Surface pixels are 0x00RRGGBB while a
  // COLORREF keeps red in the low byte, so red reads back as 0xFF0000.
  EXPECT_EQ(surface->at(6, 3), 0xFF0000u);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 0);
  // 15 - 5 = 10 and, for the bottom, 8 - 2 = 6.
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(box.bottom, 6);

  // Viewport origins shift logical coordinates further.
  SetViewportOrgEx(dc, 2, 0, nullptr);
  SetPixel(dc, 0, 0, RGB(0, 255, 0));
  // The two origins add up: x is 0 + 2 + 5 = 7, y is 0 + 0 + 2 = 2.
  EXPECT_EQ(surface->at(7, 2), 0x00FF00u);

  // A clip of several rectangles (a window with a child cut out).
  EXPECT_TRUE(gdi::set_surface_dc_clip(dc, {RECT{0, 0, 2, 10}, RECT{18, 0, 20, 10}}));
  SetViewportOrgEx(dc, 0, 0, nullptr);
  // The first fill left (10,5) white, so the last probe depends on this call resetting the pixels
  // even though the size stays the same.
  surface->resize(20, 10, 0);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // (1,0) lies left of and above the DC's origin, which shows that the new clip is in surface and
  // not logical coordinates.
  EXPECT_EQ(surface->at(1, 0), 0xFFFFFFu);
  EXPECT_EQ(surface->at(19, 9), 0xFFFFFFu);
  EXPECT_EQ(surface->at(10, 5), 0u);
  gdi::destroy_surface_dc(dc);
  EXPECT_EQ(GetObjectType(dc), 0u);
  EXPECT_EQ(gdi::create_surface_dc(nullptr, POINT{0, 0}, RECT{0, 0, 1, 1}, nullptr), nullptr);
}

TEST(SurfaceDc, SurvivesItsSurfaceShrinking) {
  auto surface = std::make_shared<gdi::Surface>();
  surface->resize(10, 10);
  HDC dc = gdi::create_surface_dc(surface, POINT{0, 0}, RECT{0, 0, 10, 10}, nullptr);
  // The DC's clip still spans 10 x 10 here, while the surface has only 3 x 3 pixels left to draw
  // on.
  surface->resize(3, 3);
  RECT all{0, 0, 10, 10};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(surface->at(2, 2), 0xFFFFFFu);
  gdi::destroy_surface_dc(dc);
}

TEST(SurfacePng, RoundTrips) {
  w32test::FreshMachine machine;  // a folder of the test's own, gone with it
  gdi::Surface s;
  s.resize(3, 2, 0x102030);
  // One odd pixel at the end of the second row, in colours whose bytes all differ, makes a flipped
  // row order, a mirrored row or swapped channels show up in the comparison.
  s.row(1)[2] = 0xFFEEDD;
  auto file = machine.root() / "round_trip.png";
  ASSERT_TRUE(gdi::write_png(s, file));
  gdi::Surface back;
  ASSERT_TRUE(gdi::read_png(file, back));
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.pixels, s.pixels);
  std::filesystem::remove(file);
  EXPECT_FALSE(gdi::read_png(file, back));
  gdi::Surface empty;
  EXPECT_FALSE(gdi::write_png(empty, file));
}

TEST(Regions, CombineAndClip) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 15, 15);
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(r, a, b, RGN_AND), SIMPLEREGION);
  RECT box;
  GetRgnBox(r, &box);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.right, 10);
  // The union of two squares offset diagonally is not a rectangle, hence COMPLEXREGION; (14,0) is
  // inside its bounding box but in neither square.
  EXPECT_EQ(CombineRgn(r, a, b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(r, 14, 14));
  EXPECT_FALSE(PtInRegion(r, 14, 0));
  EXPECT_EQ(CombineRgn(r, a, b, RGN_DIFF), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(r, 7, 7));
  EXPECT_EQ(CombineRgn(r, a, a, RGN_XOR), NULLREGION);
  // Rectangles that tile their bounds are one simple region.
  HRGN left = CreateRectRgn(0, 0, 5, 10), right = CreateRectRgn(5, 0, 10, 10);
  EXPECT_EQ(CombineRgn(r, left, right, RGN_OR), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(r, a));

  gditest::Canvas canvas(10, 10);
  SelectClipRgn(canvas.dc(), b);
  RECT all{0, 0, 10, 10};
  FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(canvas.at(4, 4), RGB(255, 255, 255));
  EXPECT_EQ(canvas.at(5, 5), RGB(0, 0, 0));
  // Of the visible square 5..9 this leaves column 5 and row 5, so (5,9) stays visible and (7,7)
  // does not.
  ExcludeClipRect(canvas.dc(), 6, 6, 10, 10);
  EXPECT_FALSE(PtVisible(canvas.dc(), 7, 7));
  EXPECT_TRUE(PtVisible(canvas.dc(), 5, 9));
  // SelectClipRgn works on a copy, so b can be deleted while the canvas still exists.
  for (HRGN h : {a, b, r, left, right}) DeleteObject(h);
}

}  // namespace
