/*
 * Clipped fills and pixels with brushes and raster operations. Solid copies (the common case
 * of every background erase and control face) are plain row fills.
 */
#include "gdi/raster.h"

#include <algorithm>
#include <cstdlib>

#include "w32/user_draw.h"

namespace w32::gdi {

namespace {
// C++ remainders take the sign of the dividend, so -3 % 8 is -3 and becomes 5 here. Patterns thus
// repeat unbroken left of and above their origin. n must be positive.
inline int wrap(int v, int n) {
  int m = v % n;
  return m < 0 ? m + n : m;
}
}  // namespace

// Only a hatch in transparent mode has gaps; every other non-null paint covers each pixel. The
// line tests must stay the same as those in at(), or gaps and lines would disagree.
bool Paint::opaque_at(int x, int y) const {
  if (null) return false;
  if (hatch < 0 || !hatch_transparent) return true;
  int hx = wrap(x - org_x, 8), hy = wrap(y - org_y, 8);
  bool h = hy == 7, v = hx == 7, f = hx == hy, b = hx + hy == 7;
  switch (hatch) {
    case HS_HORIZONTAL:
      return h;
    case HS_VERTICAL:
      return v;
    case HS_FDIAGONAL:
      return f;
    case HS_BDIAGONAL:
      return b;
    case HS_CROSS:
      return h || v;
    default:
      return f || b;
  }
}

// Does not look at null, so callers must test that first. A pattern takes precedence over a hatch,
// and a hatch over the plain colour.
uint32_t Paint::at(int x, int y) const {
  if (pattern) {
    uint32_t p = pattern->at(wrap(x - org_x, pattern->width), wrap(y - org_y, pattern->height));
    if (pattern_mono) return p ? bg : fg;
    return p;
  }
  if (hatch >= 0) {
    int hx = wrap(x - org_x, 8), hy = wrap(y - org_y, 8);
    // Lines within an 8 by 8 cell: the last row, the last column and the two diagonals. Cell
    // position (3, 4) is on the second diagonal, since 3 + 4 = 7.
    bool h = hy == 7, v = hx == 7, f = hx == hy, b = hx + hy == 7;
    bool line = hatch == HS_HORIZONTAL  ? h
                : hatch == HS_VERTICAL  ? v
                : hatch == HS_FDIAGONAL ? f
                : hatch == HS_BDIAGONAL ? b
                : hatch == HS_CROSS     ? (h || v)
                                        : (f || b);
    return line ? color : bg;
  }
  return color;
}

COLORREF pen_color(const Dc& dc, const Pen& pen) {
  if (pen.stock && pen.handle == GetStockObject(DC_PEN)) return dc.state.dc_pen;
  return pen.color;
}

Paint paint_of(const Target& t, const std::shared_ptr<Brush>& brush) {
  Paint p;
  if (!brush || brush->style == BS_NULL) return p;
  p.null = false;
  p.keep = brush;
  const Dc* dc = t.dc;
  COLORREF c = brush->color;
  // Looked up at each use rather than stored, so the brush follows later colour changes.
  if (brush->sys_index >= 0) c = GetSysColor(brush->sys_index);
  if (dc && brush->stock && brush->handle == GetStockObject(DC_BRUSH)) c = dc->state.dc_brush;
  p.color = t.pixel(c);
  if (dc) {
    // Moves the brush origin to surface coordinates. With brush_org 2, t.dx 10, viewport_org 4 and
    // window_org 1, the cell starts at 2 + 10 - 4 + 1 = 9.
    p.org_x = dc->state.brush_org.x + t.dx - dc->state.viewport_org.x + dc->state.window_org.x;
    p.org_y = dc->state.brush_org.y + t.dy - dc->state.viewport_org.y + dc->state.window_org.y;
    p.fg = t.pixel(dc->state.text);
    p.bg = t.pixel(dc->state.bk);
  }
  if (brush->style == BS_PATTERN && brush->pattern) {
    p.pattern = brush->pattern.get();
    p.pattern_mono = brush->pattern_mono;
    if (!p.pattern_mono && t.mono) {
      // A colour pattern on a mono target: the pattern itself is mapped once per use.
      auto mono = std::make_shared<Surface>(*brush->pattern);
      for (auto& px : mono->pixels) px = mono_of(px);
      // The converted surface needs an owner that outlives this block, because p.pattern is a raw
      // pointer. A private brush copy holds it through p.keep, and the shared brush keeps its
      // colours.
      auto holder = std::make_shared<Brush>(*brush);
      holder->pattern = mono;
      p.keep = holder;
      p.pattern = mono.get();
    }
  } else if (brush->style == BS_HATCHED) {
    p.hatch = brush->hatch;
    p.hatch_transparent = dc && dc->state.bk_mode == TRANSPARENT;
  }
  return p;
}

bool clip_contains(const Target& t, int x, int y) {
  for (const auto& r : t.clip)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

void plot(Target& t, int x, int y, uint32_t pixel, int rop2_code) {
  if (!t.surface || !clip_contains(t, x, y)) return;
  // The clip test above is the only bounds check, so clip rectangles must lie within the surface.
  uint32_t& d = t.surface->row(y)[x];
  d = rop2_code == R2_COPYPEN ? pixel : rop2(rop2_code, pixel, d);
}

void fill_solid(Target& t, const RECT& r, uint32_t pixel) {
  if (!t.surface) return;
  for (const auto& c : t.clip) {
    RECT a = rect_intersect(r, c);
    if (rect_empty(a)) continue;
    for (int y = a.top; y < a.bottom; ++y)
      std::fill(t.surface->row(y) + a.left, t.surface->row(y) + a.right, pixel);
  }
}

void fill_rect(Target& t, const RECT& r, const Paint& paint, int rop2_code) {
  if (!t.surface || paint.null || rop2_code == R2_NOP) return;
  if (paint.solid() && rop2_code == R2_COPYPEN) {
    fill_solid(t, r, paint.color);
    return;
  }
  for (const auto& c : t.clip) {
    RECT a = rect_intersect(r, c);
    if (rect_empty(a)) continue;
    for (int y = a.top; y < a.bottom; ++y) {
      uint32_t* row = t.surface->row(y);
      for (int x = a.left; x < a.right; ++x) {
        if (!paint.opaque_at(x, y)) continue;
        uint32_t p = paint.at(x, y);
        // The result may depend on the old pixel, so each pixel must be visited once. Overlapping
        // clip rectangles would apply an XOR twice and undo it.
        row[x] = rop2_code == R2_COPYPEN ? p : rop2(rop2_code, p, row[x]);
      }
    }
  }
}

void pat_rect(Target& t, const RECT& r, const Paint& paint, DWORD rop) {
  if (!t.surface) return;
  uint32_t code = (rop >> 16) & 0xFF;
  if (code == 0xF0) {  // PATCOPY
    if (paint.null) return;
    Paint p = paint;
    // PATCOPY writes every pixel, so hatch gaps get the background colour even in transparent
    // mode. The flag is changed on a copy because the caller's paint is const.
    p.hatch_transparent = false;
    fill_rect(t, r, p, R2_COPYPEN);
    return;
  }
  for (const auto& c : t.clip) {
    RECT a = rect_intersect(r, c);
    if (rect_empty(a)) continue;
    for (int y = a.top; y < a.bottom; ++y) {
      uint32_t* row = t.surface->row(y);
      for (int x = a.left; x < a.right; ++x) {
        // A null brush counts as pattern 0 instead of ending the call, since codes such as 0x55
        // (invert destination) need no pattern.
        uint32_t p = paint.null ? 0 : paint.at(x, y);
        row[x] = rop3(code, p, 0, row[x]);
      }
    }
  }
}

AxisMap axis_map(int dst_origin, int dst_extent, int src_origin, int src_extent) {
  AxisMap m;
  int64_t dn = std::abs(static_cast<int64_t>(dst_extent));
  int64_t sn = std::abs(static_cast<int64_t>(src_extent));
  if (dn == 0 || sn == 0) return m;
  // A negative extent runs back from the origin: origin 10 with extent -4 covers 6 to 9, so lo is
  // 6 and hi is 10.
  m.lo = dst_extent > 0 ? dst_origin : dst_origin + dst_extent;
  m.hi = m.lo + static_cast<int>(dn);
  m.src.resize(static_cast<size_t>(dn));
  for (int64_t k = 0; k < dn; ++k) {
    // Pixel centres: destination k samples the source pixel under its centre.
    int64_t i = ((2 * k + 1) * sn) / (2 * dn);
    int s =
        src_extent > 0 ? src_origin + static_cast<int>(i) : src_origin - 1 - static_cast<int>(i);
    // src is stored in ascending destination order, so a mirrored destination fills it from the
    // far end.
    size_t slot = dst_extent > 0 ? static_cast<size_t>(k) : static_cast<size_t>(dn - 1 - k);
    m.src[slot] = s;
  }
  return m;
}

void AxisMap::clip(int from, int to) {
  int nlo = std::max(lo, from), nhi = std::min(hi, to);
  if (nlo >= nhi) {
    src.clear();
    lo = hi = 0;
    return;
  }
  // The slice offsets are relative to the old lo, so this must come before lo changes.
  src = std::vector<int>(src.begin() + (nlo - lo), src.begin() + (nhi - lo));
  lo = nlo;
  hi = nhi;
}

void AxisMap::trim(int limit) {
  int a = lo, b = hi;
  while (a < b && (at(a) < 0 || at(a) >= limit)) ++a;
  while (b > a && (at(b - 1) < 0 || at(b - 1) >= limit)) --b;
  // If no destination has a valid source, a and b have met and clip() empties the map.
  clip(a, b);
}

}  // namespace w32::gdi
