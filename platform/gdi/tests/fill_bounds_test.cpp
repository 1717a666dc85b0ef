/*
 * Fills whose rectangle is inside out, empty, or reaches past a small surface (down to 0 x 0):
 * every fill, frame and edge draws only where its rectangle and the surface meet, and writes
 * nothing past the surface's pixels (the sanitizer build sees any byte beyond).
 */
#include <gtest/gtest.h>

#include <memory>

#include "gdi/surface.h"
#include "w32/gdi.h"
#include "w32/user_draw.h"

namespace {

namespace gdi = w32::gdi;

TEST(FillBounds, EveryFillStaysInsideItsRectangleAndTheSurface) {
  const RECT rects[] = {
      {0, 0, 0, 0},      {2, 2, 1, 1},      {3, 0, 0, 3},  {-5, -5, 50, 50},
      {-5, -5, -1, -1},  {1, 1, 2, 2},      {0, 2, 4, 1},  {40, 40, 80, 80},
      {-100, 1, 100, 2}, {1, -100, 2, 100}, {2, 0, -3, 2}, {0, 0, 3, 3},
  };
  HBRUSH solid = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH hatched = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 255));
  const uint32_t kBackground = 0x123456;
  for (int w = 0; w <= 4; ++w) {
    for (int h = 0; h <= 4; ++h) {
      auto surface = std::make_shared<gdi::Surface>();
      surface->resize(w, h, kBackground);
      HDC dc = gdi::create_surface_dc(surface, POINT{0, 0}, RECT{0, 0, w, h}, nullptr);
      ASSERT_TRUE(dc);
      for (const RECT& r : rects) {
        // The pixels a fill may touch: where its (ordered) rectangle meets the surface.
        auto inside = [&](int x, int y) {
          return x >= std::min(r.left, r.right) && x < std::max(r.left, r.right) &&
                 y >= std::min(r.top, r.bottom) && y < std::max(r.top, r.bottom);
        };
        for (int kind = 0; kind < 4; ++kind) {
          surface->resize(w, h, kBackground);
          std::fill(surface->pixels.begin(), surface->pixels.end(), kBackground);
          RECT copy = r;
          switch (kind) {
            case 0:
              FillRect(dc, &copy, solid);
              break;
            case 1:
              FillRect(dc, &copy, hatched);
              break;
            case 2:
              FrameRect(dc, &copy, solid);
              break;
            case 3:
              InvertRect(dc, &copy);
              break;
          }
          ASSERT_EQ(surface->pixels.size(), static_cast<size_t>(w) * h);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
              if (!inside(x, y)) {
                ASSERT_EQ(surface->at(x, y), kBackground)
                    << "fill " << kind << " of {" << r.left << "," << r.top << "," << r.right << ","
                    << r.bottom << "} on " << w << "x" << h << " at " << x << "," << y;
              }
        }
        // Edges, focus rectangles, shapes and pattern blits: nothing past the surface.
        RECT copy = r;
        DrawEdge(dc, &copy, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        copy = r;
        DrawEdge(dc, &copy, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        copy = r;
        DrawFocusRect(dc, &copy);
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        Ellipse(dc, r.left, r.top, r.right, r.bottom);
        PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, PATINVERT);
        ASSERT_EQ(surface->pixels.size(), static_cast<size_t>(w) * h);
      }
      gdi::destroy_surface_dc(dc);
    }
  }
  DeleteObject(solid);
  DeleteObject(hatched);
}

}  // namespace
