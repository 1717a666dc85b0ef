/*
 * The user module's rectangle drawing: FillRect, FrameRect, InvertRect, DrawFocusRect and
 * DrawEdge, the 3-D edges of the classic controls in the system colours.
 */
#include "gdi/raster.h"
#include "w32/kernel.h"
#include "w32/user_draw.h"

using namespace w32::gdi;

namespace {

// FillRect and friends accept a system colour index plus one in place of a brush.
std::shared_ptr<Brush> brush_arg(HBRUSH hbr) {
  // A small integer stands in for the handle here. COLOR_WINDOW is 5, so a caller passes 6 and 6 -
  // 1 picks the right system brush. The plus one keeps index 0 apart from a null handle, which
  // fails the range test and goes to the lookup unchanged.
  auto v = reinterpret_cast<uintptr_t>(hbr);
  if (v >= 1 && v <= COLOR_MENUBAR + 1) hbr = GetSysColorBrush(static_cast<int>(v - 1));
  return find_as<Brush>(hbr);
}

template <class F>
BOOL on_target(HDC hdc, F f) {
  // The lock is held until f returns, so the device context and its surface stay put during the
  // whole drawing. Callers look their brush up earlier, and their shared_ptr keeps it alive until
  // then.
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Target t;
  open_target(*dc, t);
  return f(*dc, t);
}

// Flipping the low 24 bits twice restores a pixel, so the clip rectangles must not overlap: a
// pixel in two of them would come out unchanged.
void invert(Target& t, const RECT& r) {
  for (const auto& c : t.clip) {
    RECT a = rect_intersect(r, c);
    for (int y = a.top; y < a.bottom; ++y)
      for (int x = a.left; x < a.right; ++x) t.surface->row(y)[x] ^= 0xFFFFFF;
  }
}

}  // namespace

W32_API int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  if (!lprc) return FALSE;
  auto brush = brush_arg(hbr);
  if (!brush) return FALSE;
  return on_target(hDC, [&](Dc&, Target& t) -> BOOL {
    // The paint is made inside the callback because it depends on the target as well as on the
    // brush.
    fill_rect(t, t.to_surface(*lprc), paint_of(t, brush));
    return TRUE;
  });
}

W32_API int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  if (!lprc) return FALSE;
  auto brush = brush_arg(hbr);
  if (!brush) return FALSE;
  return on_target(hDC, [&](Dc&, Target& t) -> BOOL {
    RECT r = t.to_surface(*lprc);
    if (rect_empty(r)) return TRUE;
    Paint p = paint_of(t, brush);
    // The frame is one surface pixel thick. For {0, 0, 10, 5} the top is row 0, the bottom row 4,
    // and the side columns 0 and 9 fill only rows 1 to 3, as the corners are already painted.
    fill_rect(t, RECT{r.left, r.top, r.right, r.top + 1}, p);
    fill_rect(t, RECT{r.left, r.bottom - 1, r.right, r.bottom}, p);
    fill_rect(t, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, p);
    fill_rect(t, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, p);
    return TRUE;
  });
}

W32_API BOOL InvertRect(HDC hDC, const RECT* lprc) {
  if (!lprc) return FALSE;
  return on_target(hDC, [&](Dc&, Target& t) -> BOOL {
    invert(t, t.to_surface(*lprc));
    return TRUE;
  });
}

W32_API BOOL DrawFocusRect(HDC hDC, const RECT* lprc) {
  if (!lprc) return FALSE;
  // A dotted frame drawn by inversion, so a second call takes it away again.
  return on_target(hDC, [&](Dc&, Target& t) -> BOOL {
    RECT r = t.to_surface(*lprc);
    if (rect_empty(r)) return TRUE;
    auto dot = [&](int x, int y) {
      // The dot pattern hangs on absolute surface coordinates, not on the distance from the
      // corner, so the same rectangle hits the same pixels each time.
      if (((x + y) & 1) == 0 && clip_contains(t, x, y)) t.surface->row(y)[x] ^= 0xFFFFFF;
    };
    for (int x = r.left; x < r.right; ++x) {
      dot(x, r.top);
      // In a rectangle one row high both edges are the same row, and a second flip would wipe out
      // the first.
      if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
    }
    // The corner rows were done above; including them here would flip the corner dots back.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
      dot(r.left, y);
      if (r.right - 1 > r.left) dot(r.right - 1, y);
    }
    return TRUE;
  });
}

W32_API BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags) {
  if (!qrc) return FALSE;
  // Diagonal edges (the old scroll-bar arrows) draw nothing here; no caller uses them.
  if (grfFlags & BF_DIAGONAL) return TRUE;
  return on_target(hdc, [&](Dc&, Target& t) -> BOOL {
    RECT logical = *qrc;
    // This copy shrinks ring by ring, while the caller's rectangle stays as it was until BF_ADJUST
    // is handled.
    RECT r = t.to_surface(logical);
    bool soft = grfFlags & BF_SOFT;
    // Each ring: its top-left and bottom-right colours, outer ring first.
    struct Ring {
      bool on;
      int tl, br;
    } rings[2] = {{false, 0, 0}, {false, 0, 0}};
    if (grfFlags & BF_MONO) {
      rings[0] = {(edge & BDR_OUTER) != 0, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
      rings[1] = {(edge & BDR_INNER) != 0, COLOR_WINDOW, COLOR_WINDOW};
    } else if (grfFlags & BF_FLAT) {
      rings[0] = {(edge & BDR_OUTER) != 0, COLOR_3DSHADOW, COLOR_3DSHADOW};
      rings[1] = {(edge & BDR_INNER) != 0, COLOR_3DFACE, COLOR_3DFACE};
    } else {
      // Raised is tested before sunken and so wins if both bits are set; with neither, the ring
      // stays off. EDGE_RAISED sets both raised bits and gets two rings.
      if (edge & BDR_RAISEDOUTER)
        rings[0] = {true, soft ? COLOR_3DHILIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
      else if (edge & BDR_SUNKENOUTER)
        rings[0] = {true, soft ? COLOR_3DDKSHADOW : COLOR_3DSHADOW, COLOR_3DHILIGHT};
      if (edge & BDR_RAISEDINNER)
        rings[1] = {true, soft ? COLOR_3DLIGHT : COLOR_3DHILIGHT, COLOR_3DSHADOW};
      else if (edge & BDR_SUNKENINNER)
        rings[1] = {true, soft ? COLOR_3DSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
    }
    auto fill = [&](RECT a, int color) {
      if (!rect_empty(a)) fill_solid(t, a, t.pixel(GetSysColor(color)));
    };
    int shrink_l = 0, shrink_t = 0, shrink_r = 0, shrink_b = 0;
    for (const Ring& ring : rings) {
      if (!ring.on) continue;
      // Bottom and right run the full length while top and left stop one pixel short, so the
      // shared corners take the bottom-right colour. For {0, 0, 10, 10} the bottom covers columns
      // 0 to 9 and the top only 0 to 8.
      if (grfFlags & BF_BOTTOM) fill(RECT{r.left, r.bottom - 1, r.right, r.bottom}, ring.br);
      if (grfFlags & BF_RIGHT) fill(RECT{r.right - 1, r.top, r.right, r.bottom}, ring.br);
      if (grfFlags & BF_TOP) fill(RECT{r.left, r.top, r.right - 1, r.top + 1}, ring.tl);
      if (grfFlags & BF_LEFT) fill(RECT{r.left, r.top, r.left + 1, r.bottom - 1}, ring.tl);
      // Only the sides that were drawn move inwards, so the inner ring and the middle start right
      // beside them.
      if (grfFlags & BF_LEFT) ++r.left, ++shrink_l;
      if (grfFlags & BF_TOP) ++r.top, ++shrink_t;
      if (grfFlags & BF_RIGHT) --r.right, ++shrink_r;
      if (grfFlags & BF_BOTTOM) --r.bottom, ++shrink_b;
    }
    if (grfFlags & BF_MIDDLE) fill(r, grfFlags & BF_MONO ? COLOR_WINDOW : COLOR_3DFACE);
    // The counts, 0 to 2 a side, are applied to the caller's own coordinates; r can't be copied
    // back because it is in surface coordinates.
    if (grfFlags & BF_ADJUST) {
      qrc->left += shrink_l;
      qrc->top += shrink_t;
      qrc->right -= shrink_r;
      qrc->bottom -= shrink_b;
    }
    return TRUE;
  });
}
