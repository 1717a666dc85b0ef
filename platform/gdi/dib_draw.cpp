/*
 * Drawing DIBs onto DCs: SetDIBitsToDevice (unscaled, from a buffer that may hold only some
 * scan lines) and StretchDIBits (nearest-neighbour scaling, COLORONCOLOR style).
 *
 * Both run on the live-video path. The column map of a call is built once; each destination
 * row then converts straight from the DIB row into the surface, and a destination row that
 * samples the same source row as the one above it is a copy of that row.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi/dib.h"
#include "gdi/raster.h"
#include "w32/kernel.h"

using namespace w32::gdi;

namespace {

// Destination rows ym (surface coordinates) take source rows ym.at(y), counted from the top
// of the picture; columns likewise through xm. contiguous: xm is the identity plus an offset.
void draw_rows(Target& t, const DibInfo& d, const DibRows& rows, AxisMap xm, AxisMap ym, DWORD rop,
               const Paint& brush, bool contiguous) {
  xm.trim(d.width);
  ym.trim(d.height);
  uint32_t code = (rop >> 16) & 0xFF;
  bool direct = code == 0xCC && !t.mono;
  std::vector<uint32_t> tmp;
  for (const auto& c : t.clip) {
    AxisMap cx = xm, cy = ym;
    cx.clip(c.left, c.right);
    cy.clip(c.top, c.bottom);
    if (cx.lo >= cx.hi || cy.lo >= cy.hi) continue;
    int n = cx.hi - cx.lo;
    tmp.resize(static_cast<size_t>(n));
    int prev_src = -1;
    uint32_t* prev_row = nullptr;
    for (int y = cy.lo; y < cy.hi; ++y) {
      int sy = cy.at(y);
      const uint8_t* srow = rows.row(sy);
      if (!srow) {
        prev_src = -1;
        continue;
      }
      uint32_t* drow = t.surface->row(y) + cx.lo;
      // A bottom-up picture is read against the grain of the memory; the next row is asked
      // for ahead, so that a cold picture (a camera's frame) streams in while this one
      // converts.
      if (y + 1 < cy.hi) {
        if (const uint8_t* next = rows.row(cy.at(y + 1)); next && next != srow) {
          size_t bytes = static_cast<size_t>(n) * static_cast<size_t>(d.bpp) / 8;
          for (size_t off = 0; off < bytes; off += 64) __builtin_prefetch(next + off);
        }
      }
      if (direct) {
        if (sy == prev_src) {
          std::memcpy(drow, prev_row, static_cast<size_t>(n) * sizeof(uint32_t));
        } else if (contiguous) {
          convert_span(d, srow, cx.src[0], n, drow);
        } else {
          convert_mapped(d, srow, cx.src.data(), n, drow);
        }
        prev_src = sy;
        prev_row = drow;
        continue;
      }
      if (contiguous)
        convert_span(d, srow, cx.src[0], n, tmp.data());
      else
        convert_mapped(d, srow, cx.src.data(), n, tmp.data());
      for (int i = 0; i < n; ++i) {
        uint32_t s = t.mono ? mono_of(tmp[static_cast<size_t>(i)]) : tmp[static_cast<size_t>(i)];
        int x = cx.lo + i;
        drow[i] = code == 0xCC ? s : rop3(code, brush.null ? 0 : brush.at(x, y), s, drow[i]);
      }
    }
  }
}

}  // namespace

W32_API int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                              UINT StartScan, UINT cLines, const void* lpvBits,
                              const BITMAPINFO* lpbmi, UINT ColorUse) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  DibInfo d;
  if (!lpvBits || !parse_dib(lpbmi, ColorUse, dc->state.palette.get(), d)) return 0;
  if (w > 65535 || h > 65535 || StartScan >= static_cast<UINT>(d.height)) return 0;
  int lines = static_cast<int>(std::min<UINT>(cLines, static_cast<UINT>(d.height) - StartScan));
  if (lines <= 0) return 0;
  DibRows rows{static_cast<const uint8_t*>(lpvBits), d.stride, d.height, d.top_down,
               static_cast<int>(StartScan),          lines};
  Target t;
  open_target(*dc, t);
  if (t.empty()) return lines;
  int wi = static_cast<int>(w), hi = static_cast<int>(h);
  // Bottom-up pictures count the source y from their bottom row, top-down ones from the top.
  int src_top = d.top_down ? ySrc : d.height - ySrc - hi;
  AxisMap xm = axis_map(xDest + t.dx, wi, xSrc, wi);
  AxisMap ym = axis_map(yDest + t.dy, hi, src_top, hi);
  draw_rows(t, d, rows, std::move(xm), std::move(ym), SRCCOPY, Paint{}, true);
  return lines;
}

W32_API int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc,
                          int ySrc, int SrcWidth, int SrcHeight, const void* lpBits,
                          const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  Target t;
  if (!rop_uses_source(rop)) {
    open_target(*dc, t);
    RECT r = t.to_surface(rect_normalized(xDest, yDest, xDest + DestWidth, yDest + DestHeight));
    pat_rect(t, r, paint_of(t, dc->state.brush), rop);
    return std::abs(SrcHeight);
  }
  DibInfo d;
  if (!lpBits || !parse_dib(lpbmi, iUsage, dc->state.palette.get(), d)) return 0;
  if (DestWidth == 0 || DestHeight == 0 || SrcWidth == 0 || SrcHeight == 0) return 0;
  open_target(*dc, t);
  if (t.empty()) return std::abs(SrcHeight);
  DibRows rows{static_cast<const uint8_t*>(lpBits), d.stride, d.height, d.top_down, 0, d.height};
  int src_top = d.top_down ? ySrc : d.height - ySrc - SrcHeight;
  AxisMap xm = axis_map(xDest + t.dx, DestWidth, xSrc, SrcWidth);
  AxisMap ym = axis_map(yDest + t.dy, DestHeight, src_top, SrcHeight);
  bool contiguous = DestWidth == SrcWidth && DestWidth > 0;
  draw_rows(t, d, rows, std::move(xm), std::move(ym), rop, paint_of(t, dc->state.brush),
            contiguous);
  return std::abs(SrcHeight);
}
