/*
 * The drawing canvas; see canvas.h.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace lumora_art {

// Draws shapes into a byte-per-pixel buffer of palette indexes. Every drawing method goes through
// set(), which drops points outside the canvas, so shapes may overlap the edges. Discs, rings,
// lines and polygons test each pixel of the canvas against the shape, which costs the full area
// per call however small the shape is.
const uint32_t kPalette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                               0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                               0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

Canvas::Canvas(int width, int height, uint8_t background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, background) {}

void Canvas::set(int x, int y, uint8_t c) {
  if (x >= 0 && y >= 0 && x < width_ && y < height_)
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void Canvas::fill_rect(int x0, int y0, int x1, int y1, uint8_t c) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) set(x, y, c);
}

void Canvas::frame_rect(int x0, int y0, int x1, int y1, uint8_t c) {
  for (int x = x0; x <= x1; ++x) {
    set(x, y0, c);
    set(x, y1, c);
  }
  for (int y = y0; y <= y1; ++y) {
    set(x0, y, c);
    set(x1, y, c);
  }
}

void Canvas::fill_disc(double cx, double cy, double r, uint8_t c) {
  // The inner radius is -1 because ring() leaves out distances equal to it; with 0 the centre
  // pixel would stay unpainted.
  ring(cx, cy, r, -1, c);
}

void Canvas::ring(double cx, double cy, double r_outer, double r_inner, uint8_t c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      double d = std::hypot(x - cx, y - cy);
      // The outer edge is included and the inner one is not: radii 3 and 2 paint distance 3 but
      // not 2, so rings that share a radius do not overlap.
      if (d <= r_outer && d > r_inner) set(x, y, c);
    }
}

void Canvas::line(double x0, double y0, double x1, double y1, double thickness, uint8_t c) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double len2 = dx * dx + dy * dy;
  const double half = thickness / 2;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // Finds how far along the segment the pixel's projection falls. A segment of zero length
      // uses its start point, which avoids dividing by zero and draws a dot.
      double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
      // Clamping measures pixels past an end from that end, giving round caps. For (0,0) to (10,0)
      // with thickness 2, pixel (11,0) is at distance 1 and painted, (12,0) is not.
      t = std::clamp(t, 0.0, 1.0);
      double d = std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
      if (d <= half) set(x, y, c);
    }
}

void Canvas::fill_polygon(const std::vector<Point>& pts, uint8_t c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      bool inside = false;
      // Here j trails i by one, starting at the last point, so the closing edge is tested too. An
      // empty list never enters the loop.
      for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Point& a = pts[i];
        const Point& b = pts[j];
        // Comparing with > on both ends counts a vertex shared by a rising pair of edges once, and
        // skips horizontal edges, whose division would be by zero.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
          inside = !inside;
      }
      if (inside) set(x, y, c);
    }
}

void Canvas::stamp(int x, int y, const std::vector<const char*>& rows, uint8_t c) {
  for (size_t r = 0; r < rows.size(); ++r)
    for (int i = 0; rows[r][i]; ++i)
      if (rows[r][i] == '#') set(x + i, y + static_cast<int>(r), c);
}

void Canvas::blit(const Canvas& from, int x, int y) {
  // Every pixel is copied, whatever its colour; at() has no bounds check, so the loops stay within
  // the source.
  for (int j = 0; j < from.height(); ++j)
    for (int i = 0; i < from.width(); ++i) set(x + i, y + j, from.at(i, j));
}

}  // namespace lumora_art
