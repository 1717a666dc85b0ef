/*
 * Copies between DCs: BitBlt, StretchBlt and TransparentBlt (image strips with a key colour).
 *
 * Colour and monochrome bitmaps meet as on the platform: a mono source draws its black pixels
 * in the destination's text colour and its white ones in the destination's background colour;
 * a colour source turns white in a mono destination where it equals the source's background
 * colour and black elsewhere. That is what mask-building code relies on.
 */
#include <algorithm>
#include <optional>

#include "gdi/raster.h"
#include "w32/kernel.h"

using namespace w32::gdi;

namespace {

struct Source {
  const Surface* surface = nullptr;
  Surface copy;  // when source and destination are the same surface
  int dx = 0, dy = 0;
  bool mono = false;
  uint32_t bk = 0;
  std::optional<DibSync> sync;
};

// How source pixels turn into destination pixels for this pair of DCs.
struct Convert {
  enum { Same, MonoToColor, ColorToMono } kind = Same;
  uint32_t fg = 0, bg = 0, key = 0;
  uint32_t operator()(uint32_t s) const {
    switch (kind) {
      case MonoToColor:
        return s ? bg : fg;
      case ColorToMono:
        return s == key ? 0xFFFFFF : 0;
      default:
        return s;
    }
  }
};

Convert convert_for(const Target& dst, const Source& src) {
  Convert c;
  if (src.mono && !dst.mono) {
    c.kind = Convert::MonoToColor;
    c.fg = dst.pixel(dst.dc->state.text);
    c.bg = dst.pixel(dst.dc->state.bk);
  } else if (!src.mono && dst.mono) {
    c.kind = Convert::ColorToMono;
    c.key = src.bk;
  }
  return c;
}

bool open_source(Dc& dc, Source& s, const Surface* dst_surface) {
  Surface* surf = dc.target_surface();
  if (!surf) return false;
  if (dc.memory && dc.state.bitmap && dc.state.bitmap->dib) s.sync.emplace(dc.state.bitmap, false);
  s.dx = dc.origin.x + dc.state.viewport_org.x - dc.state.window_org.x;
  s.dy = dc.origin.y + dc.state.viewport_org.y - dc.state.window_org.y;
  s.mono = dc.mono();
  s.bk = colorref_to_pixel(dc.state.bk, dc.state.palette.get());
  if (surf == dst_surface) {
    s.copy = *surf;  // overlapping copies read the picture as it was before the call
    s.surface = &s.copy;
  } else {
    s.surface = surf;
  }
  return true;
}

// The general stretch: every destination pixel of the clipped mapping takes its source pixel
// through the conversion and the raster operation. `key` skips source pixels of that value.
void stretch(Target& t, const Source& s, AxisMap xs, AxisMap ys, DWORD rop, const Paint& brush,
             std::optional<uint32_t> key) {
  xs.trim(s.surface->width);
  ys.trim(s.surface->height);
  Convert conv = convert_for(t, s);
  uint32_t code = (rop >> 16) & 0xFF;
  bool copy = code == 0xCC;
  for (const auto& c : t.clip) {
    AxisMap cx = xs, cy = ys;
    cx.clip(c.left, c.right);
    cy.clip(c.top, c.bottom);
    if (cx.lo >= cx.hi || cy.lo >= cy.hi) continue;
    for (int y = cy.lo; y < cy.hi; ++y) {
      const uint32_t* srow = s.surface->row(cy.at(y));
      uint32_t* drow = t.surface->row(y);
      const int* map = cx.src.data() - cx.lo;
      if (copy && !key && conv.kind == Convert::Same) {
        for (int x = cx.lo; x < cx.hi; ++x) drow[x] = srow[map[x]];
        continue;
      }
      for (int x = cx.lo; x < cx.hi; ++x) {
        uint32_t sp = srow[map[x]];
        if (key && sp == *key) continue;
        sp = conv(sp);
        drow[x] = copy ? sp : rop3(code, brush.null ? 0 : brush.at(x, y), sp, drow[x]);
      }
    }
  }
}

BOOL blit(HDC hdcDest, int xd, int yd, int wd, int hd, HDC hdcSrc, int xs, int ys, int ws, int hs,
          DWORD rop, std::optional<COLORREF> key) {
  Lock lock(gdi_mutex());
  auto dst = find_dc(hdcDest);
  if (!dst) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Target t;
  open_target(*dst, t);
  if (!key && !rop_uses_source(rop)) {
    RECT r = t.to_surface(rect_normalized(xd, yd, xd + wd, yd + hd));
    pat_rect(t, r, paint_of(t, dst->state.brush), rop);
    return TRUE;
  }
  auto src = find_dc(hdcSrc);
  if (!src) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!t.surface) return TRUE;
  Source s;
  if (!open_source(*src, s, t.surface)) return FALSE;
  AxisMap xm = axis_map(xd + t.dx, wd, xs + s.dx, ws);
  AxisMap ym = axis_map(yd + t.dy, hd, ys + s.dy, hs);
  std::optional<uint32_t> key_pixel;
  if (key) key_pixel = colorref_to_pixel(*key, src->state.palette.get());
  stretch(t, s, std::move(xm), std::move(ym), rop, paint_of(t, dst->state.brush), key_pixel);
  return TRUE;
}

}  // namespace

W32_API BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  if (cx < 0 || cy < 0) {
    // A negative extent in BitBlt moves the rectangle, it does not mirror it.
    if (cx < 0) {
      x += cx;
      x1 += cx;
      cx = -cx;
    }
    if (cy < 0) {
      y += cy;
      y1 += cy;
      cy = -cy;
    }
  }
  return blit(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop, std::nullopt);
}

W32_API BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc,
                        int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop) {
  return blit(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop,
              std::nullopt);
}

W32_API BOOL TransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest,
                            HDC hdcSrc, int xoriginSrc, int yoriginSrc, int wSrc, int hSrc,
                            UINT crTransparent) {
  if (wDest < 0 || hDest < 0 || wSrc < 0 || hSrc < 0) return FALSE;  // no mirroring here
  if (!find_dc(hdcSrc)) return FALSE;
  return blit(hdcDest, xoriginDest, yoriginDest, wDest, hDest, hdcSrc, xoriginSrc, yoriginSrc, wSrc,
              hSrc, SRCCOPY, static_cast<COLORREF>(crTransparent));
}
