/*
 * Regions as sets of disjoint rectangles, and the DC clipping built on them. Everything that
 * makes regions here starts from rectangles (update areas, clip rectangles), so a rectangle
 * list is exact and small.
 */
#include <algorithm>

#include "gdi/raster.h"
#include "w32/kernel.h"

namespace w32::gdi {

// Intersects every pair. When the rectangles within each input are disjoint, so are the results,
// and no further clean-up is needed.
std::vector<RECT> rects_intersect(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  std::vector<RECT> out;
  for (const auto& x : a)
    for (const auto& y : b) {
      RECT r = rect_intersect(x, y);
      if (!rect_empty(r)) out.push_back(r);
    }
  return out;
}

// Cuts s out of each rectangle. Taking {3, 3, 6, 6} from {0, 0, 10, 10} leaves {0, 0, 10, 3}, {0,
// 6, 10, 10}, {0, 3, 3, 6} and {6, 3, 10, 6}. A rectangle wholly inside s leaves nothing.
std::vector<RECT> rects_subtract(const std::vector<RECT>& a, const RECT& s) {
  std::vector<RECT> out;
  for (const auto& r : a) {
    RECT i = rect_intersect(r, s);
    if (rect_empty(i)) {
      out.push_back(r);
      continue;
    }
    // Up to four pieces: the bands above and below, and the parts left and right of s.
    if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
    // The side pieces span only the height of the overlap. The bands above and below already take
    // the full width, so the pieces stay disjoint.
    if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
  }
  return out;
}

// Keeps a whole and adds only those parts of b that lie outside it. Pieces of b are not checked
// against each other, so b must already be disjoint for the result to be.
std::vector<RECT> rects_union(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  std::vector<RECT> out = a;
  for (const auto& r : b) {
    std::vector<RECT> piece{r};
    for (const auto& x : a) piece = rects_subtract(piece, x);
    out.insert(out.end(), piece.begin(), piece.end());
  }
  return out;
}

RECT rects_bounds(const std::vector<RECT>& a) {
  if (a.empty()) return RECT{0, 0, 0, 0};
  // Starts from a real rectangle rather than zeros, which would pull the point (0, 0) into the
  // bounds of a region lying elsewhere.
  RECT b = a[0];
  for (const auto& r : a) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

namespace {

long long area(const std::vector<RECT>& a) {
  long long n = 0;
  // One factor is widened before the multiplication so that the product is computed in 64 bits.
  // Overlapping rectangles would be counted twice, which is why complexity() depends on disjoint
  // input.
  for (const auto& r : a) n += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
  return n;
}

// Classifies by area instead of by rectangle count. {0, 0, 5, 10} and {5, 0, 10, 10} add up to
// 100, the area of their bounds, so the pair is SIMPLEREGION; an L shape falls short of its bounds
// and is COMPLEXREGION.
int complexity(const std::vector<RECT>& a) {
  if (a.empty()) return NULLREGION;
  // Disjoint pieces that exactly tile their bounds form one rectangle.
  RECT b = rects_bounds(a);
  long long full = static_cast<long long>(b.right - b.left) * (b.bottom - b.top);
  return area(a) == full ? SIMPLEREGION : COMPLEXREGION;
}

// Collapses a region that tiles its bounds into one rectangle, so regions stay small.
void normalize(std::vector<RECT>& a) {
  a.erase(std::remove_if(a.begin(), a.end(), [](const RECT& r) { return rect_empty(r); }), a.end());
  // Replacing the list by its bounds loses nothing here, because the area test has shown that
  // there are no holes.
  if (a.size() > 1 && complexity(a) == SIMPLEREGION) a = {rects_bounds(a)};
}

}  // namespace

// Hands out a copy made under the lock, so later changes to the region do not reach the caller. On
// failure out is left as it was.
bool region_rects(HRGN h, std::vector<RECT>& out) {
  Lock lock(gdi_mutex());
  auto r = find_as<Region>(h);
  if (!r) return false;
  out = r->rects;
  return true;
}

// The rectangles must be disjoint already: normalize() drops empty ones and merges a full tiling,
// but does not resolve overlaps.
HRGN create_region(const std::vector<RECT>& rects) {
  auto r = std::make_shared<Region>();
  r->rects = rects;
  normalize(r->rects);
  return reinterpret_cast<HRGN>(add_object(r));
}

}  // namespace w32::gdi

using namespace w32::gdi;

W32_API HRGN CreateRectRgn(int x1, int y1, int x2, int y2) {
  auto r = std::make_shared<Region>();
  RECT rc = rect_normalized(x1, y1, x2, y2);
  // An empty rectangle still gives a valid region object, just with no rectangles in it, which the
  // other calls report as NULLREGION.
  if (!rect_empty(rc)) r->rects.push_back(rc);
  return reinterpret_cast<HRGN>(add_object(r));
}

W32_API HRGN CreateRectRgnIndirect(const RECT* lprect) {
  if (!lprect) return nullptr;
  return CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

W32_API BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) {
  Lock lock(gdi_mutex());
  auto r = find_as<Region>(hrgn);
  if (!r) return FALSE;
  // The object is changed in place, so the handle stays the same. DC clips set from this region
  // earlier hold their own copy and do not change.
  r->rects.clear();
  RECT rc = rect_normalized(left, top, right, bottom);
  if (!rect_empty(rc)) r->rects.push_back(rc);
  return TRUE;
}

W32_API int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
  Lock lock(gdi_mutex());
  auto dst = find_as<Region>(hrgnDst);
  auto a = find_as<Region>(hrgnSrc1);
  if (!dst || !a) return ERROR;
  // Copy is handled before the second source is looked up, so hrgnSrc2 may be null or stale in
  // this mode.
  if (iMode == RGN_COPY) {
    dst->rects = a->rects;
    return complexity(dst->rects);
  }
  auto b = find_as<Region>(hrgnSrc2);
  if (!b) return ERROR;
  // The result is built apart from dst, since dst may be the same region as one of the sources. It
  // also leaves dst unchanged when the mode is unknown.
  std::vector<RECT> out;
  switch (iMode) {
    case RGN_AND:
      out = rects_intersect(a->rects, b->rects);
      break;
    case RGN_OR:
      out = rects_union(a->rects, b->rects);
      break;
    case RGN_DIFF:
      out = a->rects;
      for (const auto& r : b->rects) out = rects_subtract(out, r);
      break;
    // The parts only in a and the parts only in b cannot overlap, so the two lists can simply be
    // joined.
    case RGN_XOR: {
      std::vector<RECT> ab = a->rects, ba = b->rects;
      for (const auto& r : b->rects) ab = rects_subtract(ab, r);
      for (const auto& r : a->rects) ba = rects_subtract(ba, r);
      out = ab;
      out.insert(out.end(), ba.begin(), ba.end());
      break;
    }
    default:
      return ERROR;
  }
  normalize(out);
  dst->rects = std::move(out);
  return complexity(dst->rects);
}

W32_API int OffsetRgn(HRGN hrgn, int x, int y) {
  Lock lock(gdi_mutex());
  auto r = find_as<Region>(hrgn);
  if (!r) return ERROR;
  // Moving every rectangle by the same amount keeps them disjoint and keeps their shape, so no
  // normalize() is needed.
  for (auto& rc : r->rects) {
    rc.left += x;
    rc.right += x;
    rc.top += y;
    rc.bottom += y;
  }
  return complexity(r->rects);
}

W32_API int GetRgnBox(HRGN hrgn, LPRECT lprc) {
  Lock lock(gdi_mutex());
  auto r = find_as<Region>(hrgn);
  if (!r || !lprc) return ERROR;
  *lprc = rects_bounds(r->rects);
  return complexity(r->rects);
}

W32_API BOOL PtInRegion(HRGN hrgn, int x, int y) {
  Lock lock(gdi_mutex());
  auto r = find_as<Region>(hrgn);
  if (!r) return FALSE;
  // Right and bottom edges are outside: {0, 0, 10, 10} contains (9, 9) but not (10, 9).
  for (const auto& rc : r->rects)
    if (x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom) return TRUE;
  return FALSE;
}

W32_API BOOL RectInRegion(HRGN hrgn, const RECT* lprect) {
  Lock lock(gdi_mutex());
  auto r = find_as<Region>(hrgn);
  if (!r || !lprect) return FALSE;
  RECT q = rect_normalized(lprect->left, lprect->top, lprect->right, lprect->bottom);
  return rects_intersect(r->rects, {q}).empty() ? FALSE : TRUE;
}

W32_API BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2) {
  Lock lock(gdi_mutex());
  auto a = find_as<Region>(hrgn1);
  auto b = find_as<Region>(hrgn2);
  if (!a || !b) return ERROR;
  // Compares the covered area, not the lists, since the same shape can be cut up differently. Two
  // halves equal one whole rectangle because subtracting either side from the other leaves
  // nothing.
  std::vector<RECT> ab = a->rects, ba = b->rects;
  for (const auto& r : b->rects) ab = rects_subtract(ab, r);
  for (const auto& r : a->rects) ba = rects_subtract(ba, r);
  return ab.empty() && ba.empty();
}

W32_API BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  auto rgn = find_as<Region>(hrgn);
  auto brush = find_as<Brush>(hbr);
  if (!dc || !rgn || !brush) return FALSE;
  Target t;
  // The target must be opened before paint_of(), which reads its DC, offsets and pixel format.
  open_target(*dc, t);
  Paint p = paint_of(t, brush);
  for (const auto& r : rgn->rects) fill_rect(t, t.to_surface(r), p);
  return TRUE;
}

namespace {
// Logical rectangle to device coordinates (the DC's origins; only MM_TEXT exists).
RECT to_device(const Dc& dc, RECT r) {
  // With viewport origin 20 and window origin 5 the shift is 15, so logical x 0 becomes device x
  // 15. to_logical() subtracts the same shift.
  int dx = dc.state.viewport_org.x - dc.state.window_org.x;
  int dy = dc.state.viewport_org.y - dc.state.window_org.y;
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
RECT to_logical(const Dc& dc, RECT r) {
  int dx = dc.state.viewport_org.x - dc.state.window_org.x;
  int dy = dc.state.viewport_org.y - dc.state.window_org.y;
  return RECT{r.left - dx, r.top - dy, r.right - dx, r.bottom - dy};
}
}  // namespace

W32_API int SelectClipRgn(HDC hdc, HRGN hrgn) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  if (!dc) return ERROR;
  if (!hrgn) {
    // No region means no program clip at all. An empty region is different: it stores an empty
    // list, which lets nothing through.
    dc->state.clip.reset();
  } else {
    auto rgn = find_as<Region>(hrgn);
    if (!rgn) return ERROR;
    dc->state.clip = rgn->rects;  // region coordinates are device coordinates
  }
  // Reports the clip that drawing will really use, which device_clip() works out, and not just the
  // region passed in.
  return complexity(device_clip(*dc));
}

W32_API int GetClipBox(HDC hdc, LPRECT lprect) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  if (!dc || !lprect) return ERROR;
  // The empty case is kept apart because to_logical() would shift a zero rectangle to a non-zero
  // position.
  auto clip = device_clip(*dc);
  *lprect = clip.empty() ? RECT{0, 0, 0, 0} : to_logical(*dc, rects_bounds(clip));
  return complexity(clip);
}

W32_API int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  if (!dc) return ERROR;
  RECT r = to_device(*dc, rect_normalized(left, top, right, bottom));
  // With no program clip set there is nothing to intersect yet, so the current device clip becomes
  // the starting list. Reading the unset optional on the next line would be undefined.
  if (!dc->state.clip) dc->state.clip = device_clip(*dc);
  dc->state.clip = rects_intersect(*dc->state.clip, {r});
  return complexity(device_clip(*dc));
}

W32_API int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  if (!dc) return ERROR;
  RECT r = to_device(*dc, rect_normalized(left, top, right, bottom));
  // As in IntersectClipRect, subtraction needs a list to start from, so an unset clip is first
  // filled from the device clip.
  if (!dc->state.clip) dc->state.clip = device_clip(*dc);
  dc->state.clip = rects_subtract(*dc->state.clip, r);
  return complexity(device_clip(*dc));
}

W32_API BOOL PtVisible(HDC hdc, int x, int y) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  // The point is tested as a rectangle one pixel wide and high, so it can go through the same
  // intersection as RectVisible.
  RECT d = to_device(*dc, RECT{x, y, x + 1, y + 1});
  return rects_intersect(device_clip(*dc), {d}).empty() ? FALSE : TRUE;
}

W32_API BOOL RectVisible(HDC hdc, const RECT* lprect) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  if (!dc || !lprect) return FALSE;
  RECT d =
      to_device(*dc, rect_normalized(lprect->left, lprect->top, lprect->right, lprect->bottom));
  return rects_intersect(device_clip(*dc), {d}).empty() ? FALSE : TRUE;
}
