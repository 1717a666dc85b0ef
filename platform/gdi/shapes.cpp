/*
 * Lines, rectangles, ellipses, polygons and single pixels with the DC's pen and brush: what
 * the classic controls and frames draw besides filled rectangles and text.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "gdi/raster.h"
#include "w32/kernel.h"

using namespace w32::gdi;

namespace {

// Draws lines, filled shapes and single pixels into the surface behind a DC, and reads pixels
// back. The exported calls reach that surface through with_target, which takes the gdi lock, looks
// up the DC, opens a Target and runs the caller's lambda while the lock is held. An unknown handle
// sets ERROR_INVALID_HANDLE and returns the caller's own fail value. The lambdas map logical
// coordinates to the surface and resolve the DC's pen and brush into PenPaint and Paint. Shapes
// with both fill their inside before the outline goes on.
template <class R, class F>
R with_target(HDC hdc, R fail, F f, bool writes = true) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return fail;
  }
  Target t;
  open_target(*dc, t, writes);
  return f(*dc, t);
}

// Dash patterns in pixels, on/off alternating, as the platform's cosmetic pens draw them.
const std::vector<int>& dash_pattern(UINT style) {
  // An empty list means a solid line. The others have an even number of entries, so wrapping back
  // to index 0 starts with an "on" run again.
  static const std::vector<int> solid{}, dash{18, 6}, dot{3, 3}, dashdot{9, 6, 3, 6},
      dashdotdot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH:
      return dash;
    case PS_DOT:
      return dot;
    case PS_DASHDOT:
      return dashdot;
    case PS_DASHDOTDOT:
      return dashdotdot;
    default:
      return solid;
  }
}

struct PenPaint {
  bool null = true;
  uint32_t pixel = 0;
  uint32_t gap = 0;
  bool gap_opaque = false;
  int width = 1;
  // Points at a static list from dash_pattern, so it never dangles. It stays nullptr while `null`
  // is true, so test `null` before following it.
  const std::vector<int>* dashes = nullptr;
  int rop = R2_COPYPEN;
};

PenPaint pen_paint(const Dc& dc, const Target& t) {
  PenPaint p;
  const auto& pen = dc.state.pen;
  if (!pen || pen->style == PS_NULL) return p;
  p.null = false;
  p.pixel = t.pixel(pen_color(dc, *pen));
  p.gap = t.pixel(dc.state.bk);
  p.gap_opaque = dc.state.bk_mode == OPAQUE;
  // A pen of width 0 still draws one pixel wide.
  p.width = std::max(pen->width, 1);
  p.dashes = &dash_pattern(pen->style);
  p.rop = dc.state.rop2;
  return p;
}

void stamp(Target& t, int x, int y, const PenPaint& p, uint32_t pixel) {
  if (p.width == 1) {
    plot(t, x, y, pixel, p.rop);
    return;
  }
  // Even widths lean right and down: width 4 gives half 1 and covers x - 1 to x + 2, while width 3
  // covers x - 1 to x + 1.
  int half = (p.width - 1) / 2;
  for (int dy = 0; dy < p.width; ++dy)
    for (int dx = 0; dx < p.width; ++dx) plot(t, x - half + dx, y - half + dy, pixel, p.rop);
}

// A line in surface coordinates, without its last point (the platform's rule, so polylines
// do not draw their joints twice).
void line(Target& t, int x0, int y0, int x1, int y1, const PenPaint& p) {
  if (p.null) return;
  // Bresenham with dy kept negative, so one error term serves all directions. From (0,0) to (3,1),
  // err starts at 2 and the pixels are (0,0), (1,0) and (2,1); the loop ends on reaching (3,1).
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  size_t dash = 0;
  int left = p.dashes->empty() ? 0 : (*p.dashes)[0];
  while (x0 != x1 || y0 != y1) {
    bool on = true;
    if (!p.dashes->empty()) {
      // Read before the countdown, so the pixel that uses up a run still belongs to it: {3, 3}
      // draws pixels 0 to 2 and leaves 3 to 5 as gap. The pattern restarts with each call.
      on = (dash % 2) == 0;
      if (--left <= 0) {
        dash = (dash + 1) % p.dashes->size();
        left = (*p.dashes)[dash];
      }
    }
    if (on)
      stamp(t, x0, y0, p, p.pixel);
    else if (p.gap_opaque)
      stamp(t, x0, y0, p, p.gap);
    // Both tests use this one value, taken before err changes, so a single pass can step in x and
    // y together.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// Fills a polygon (alternate rule) by pixel centres.
void fill_polygon(Target& t, const std::vector<POINT>& pts, const Paint& paint) {
  if (paint.null || pts.size() < 3) return;
  int top = pts[0].y, bottom = pts[0].y;
  for (const auto& p : pts) {
    top = std::min(top, static_cast<int>(p.y));
    bottom = std::max(bottom, static_cast<int>(p.y));
  }
  std::vector<double> xs;
  for (int y = top; y < bottom; ++y) {
    double yc = y + 0.5;
    xs.clear();
    for (size_t i = 0; i < pts.size(); ++i) {
      const POINT& a = pts[i];
      const POINT& b = pts[(i + 1) % pts.size()];
      // Each edge owns one of its ends only, so a joint between two edges is not counted twice.
      // Horizontal edges fail both tests, which also keeps the division below from dividing by
      // zero.
      if ((a.y <= yc && b.y > yc) || (b.y <= yc && a.y > yc))
        xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      // Rounds to the first column whose centre is at or right of the crossing. Crossings at 1.2
      // and 4.5 give x0 = 1 and x1 = 4, filling columns 1 to 3.
      int x0 = static_cast<int>(std::ceil(xs[i] - 0.5));
      int x1 = static_cast<int>(std::ceil(xs[i + 1] - 0.5));
      fill_rect(t, RECT{x0, y, x1, y + 1}, paint);
    }
  }
}

}  // namespace

W32_API BOOL LineTo(HDC hdc, int x, int y) {
  return with_target(hdc, FALSE, [&](Dc& dc, Target& t) -> BOOL {
    POINT a = t.to_surface(dc.state.pos.x, dc.state.pos.y);
    POINT b = t.to_surface(x, y);
    line(t, a.x, a.y, b.x, b.y, pen_paint(dc, t));
    // Kept in logical coordinates and updated even with a null pen. The next LineTo starts here
    // and draws the end pixel this one left out.
    dc.state.pos = POINT{x, y};
    return TRUE;
  });
}

W32_API BOOL Polyline(HDC hdc, const POINT* apt, int cpt) {
  if (!apt || cpt < 2) return FALSE;
  return with_target(hdc, FALSE, [&](Dc& dc, Target& t) -> BOOL {
    PenPaint p = pen_paint(dc, t);
    for (int i = 0; i + 1 < cpt; ++i) {
      POINT a = t.to_surface(apt[i].x, apt[i].y), b = t.to_surface(apt[i + 1].x, apt[i + 1].y);
      line(t, a.x, a.y, b.x, b.y, p);
    }
    return TRUE;
  });
}

W32_API BOOL Polygon(HDC hdc, const POINT* apt, int cpt) {
  if (!apt || cpt < 2) return FALSE;
  return with_target(hdc, FALSE, [&](Dc& dc, Target& t) -> BOOL {
    std::vector<POINT> pts;
    for (int i = 0; i < cpt; ++i) pts.push_back(t.to_surface(apt[i].x, apt[i].y));
    // Two points pass the check above but get no fill; the outline then runs there and back, which
    // draws both ends.
    fill_polygon(t, pts, paint_of(t, dc.state.brush));
    PenPaint p = pen_paint(dc, t);
    for (size_t i = 0; i < pts.size(); ++i) {
      const POINT& a = pts[i];
      const POINT& b = pts[(i + 1) % pts.size()];
      line(t, a.x, a.y, b.x, b.y, p);
    }
    return TRUE;
  });
}

W32_API BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  return with_target(hdc, FALSE, [&](Dc& dc, Target& t) -> BOOL {
    RECT r = t.to_surface(rect_normalized(left, top, right, bottom));
    PenPaint p = pen_paint(dc, t);
    Paint brush = paint_of(t, dc.state.brush);
    if (p.null) {
      // Without a pen the platform fills one pixel less to the right and bottom.
      fill_rect(t, RECT{r.left, r.top, r.right - 1, r.bottom - 1}, brush);
      return TRUE;
    }
    int w = p.width;
    fill_rect(t, RECT{r.left + w, r.top + w, r.right - w, r.bottom - w}, brush);
    Paint pen;
    pen.null = false;
    pen.color = p.pixel;
    auto frame = [&](RECT e) { fill_rect(t, e, pen, p.rop); };
    // The top and bottom bars take the full width and the sides fit between them, so no corner is
    // combined twice under the pen's raster operation. The clamps keep thin boxes from
    // overlapping: height 3 with w = 2 gives rows 0 to 1, then row 2.
    if (p.dashes->empty()) {
      frame(RECT{r.left, r.top, r.right, std::min(r.top + w, r.bottom)});
      frame(RECT{r.left, std::max(r.bottom - w, r.top + w), r.right, r.bottom});
      frame(RECT{r.left, r.top + w, std::min(r.left + w, r.right), r.bottom - w});
      frame(RECT{std::max(r.right - w, r.left + w), r.top + w, r.right, r.bottom - w});
    } else {
      // Each line omits its last point, which is the first point of the next, so the four corners
      // are drawn once each.
      line(t, r.left, r.top, r.right - 1, r.top, p);
      line(t, r.right - 1, r.top, r.right - 1, r.bottom - 1, p);
      line(t, r.right - 1, r.bottom - 1, r.left, r.bottom - 1, p);
      line(t, r.left, r.bottom - 1, r.left, r.top, p);
    }
    return TRUE;
  });
}

W32_API BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  return with_target(hdc, FALSE, [&](Dc& dc, Target& t) -> BOOL {
    RECT r = t.to_surface(rect_normalized(left, top, right, bottom));
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return TRUE;
    // Inside test by pixel centres, then the outline is the inside pixels with an outside
    // neighbour: small circles (radio buttons) come out closed and symmetric.
    double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    double ax = w / 2.0, ay = h / 2.0;
    std::vector<uint8_t> in(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Distance from the centre in units of the half axes. In a 4 x 4 box the corner pixel
        // gives 0.5625 + 0.5625 = 1.125 and is outside; its right neighbour gives 0.625 and is
        // inside.
        double nx = (r.left + x + 0.5 - cx) / ax, ny = (r.top + y + 0.5 - cy) / ay;
        in[static_cast<size_t>(y) * w + x] = nx * nx + ny * ny <= 1.0;
      }
    // Positions beyond the box count as outside, so inside pixels on its border become edge pixels
    // without reading past `in`.
    auto inside = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < w && y < h && in[static_cast<size_t>(y) * w + x];
    };
    PenPaint p = pen_paint(dc, t);
    Paint brush = paint_of(t, dc.state.brush);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (!inside(x, y)) continue;
        bool edge =
            !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
        int sx = r.left + x, sy = r.top + y;
        // With a null pen, edge pixels fall through to the brush, so the fill covers the whole
        // ellipse.
        if (edge && !p.null)
          plot(t, sx, sy, p.pixel, p.rop);
        else if (!brush.null && brush.opaque_at(sx, sy))
          plot(t, sx, sy, brush.at(sx, sy), R2_COPYPEN);
      }
    return TRUE;
  });
}

W32_API COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  return with_target(hdc, static_cast<COLORREF>(CLR_INVALID), [&](Dc&, Target& t) -> COLORREF {
    POINT s = t.to_surface(x, y);
    // Must come before the write, since row() does no bounds check.
    if (!clip_contains(t, s.x, s.y)) return CLR_INVALID;
    uint32_t px = t.pixel(color);
    t.surface->row(s.y)[s.x] = px;
    // The result is converted back from the stored pixel, not copied from the argument.
    return pixel_to_colorref(px);
  });
}

W32_API BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) {
  return SetPixel(hdc, x, y, color) != CLR_INVALID;
}

W32_API COLORREF GetPixel(HDC hdc, int x, int y) {
  return with_target(
      hdc, static_cast<COLORREF>(CLR_INVALID),
      [&](Dc&, Target& t) -> COLORREF {
        POINT s = t.to_surface(x, y);
        // The clip limits reading as well: a point outside it gives CLR_INVALID.
        if (!clip_contains(t, s.x, s.y)) return CLR_INVALID;
        return pixel_to_colorref(t.surface->at(s.x, s.y));
      },
      false);
}

W32_API BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  return with_target(hdc, FALSE, [&](Dc& dc, Target& t) -> BOOL {
    // There is no source DC here, so such operations fail before anything is drawn.
    if (rop_uses_source(rop)) return FALSE;
    // A negative size puts the second corner before the first: x = 10 with w = -3 passes 10 and 7.
    RECT r = t.to_surface(rect_normalized(x, y, x + w, y + h));
    pat_rect(t, r, paint_of(t, dc.state.brush), rop);
    return TRUE;
  });
}
