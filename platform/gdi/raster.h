/*
 * Pixel-level drawing shared by the drawing calls: raster operations, brush patterns, clipped
 * fills, spans and pixels. Coordinates here are surface coordinates; the callers have already
 * applied the DC's origins.
 */
#ifndef W32_GDI_RASTER_H
#define W32_GDI_RASTER_H

#include <cstdint>
#include <vector>

#include "gdi/dc.h"

namespace w32::gdi {

// The ternary raster operation (the third byte of a ROP code) on pattern, source, destination.
inline uint32_t rop3(uint32_t code, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  if (code & 0x01) r |= ~p & ~s & ~d;
  if (code & 0x02) r |= ~p & ~s & d;
  if (code & 0x04) r |= ~p & s & ~d;
  if (code & 0x08) r |= ~p & s & d;
  if (code & 0x10) r |= p & ~s & ~d;
  if (code & 0x20) r |= p & ~s & d;
  if (code & 0x40) r |= p & s & ~d;
  if (code & 0x80) r |= p & s & d;
  return r & 0xFFFFFF;
}

// The binary raster operation of pens (R2_*) on pen and destination.
inline uint32_t rop2(int code, uint32_t p, uint32_t d) {
  uint32_t c = static_cast<uint32_t>(code - 1);
  uint32_t r = 0;
  if (c & 1) r |= ~p & ~d;
  if (c & 2) r |= ~p & d;
  if (c & 4) r |= p & ~d;
  if (c & 8) r |= p & d;
  return r & 0xFFFFFF;
}

inline bool rop_uses_source(DWORD rop) {
  uint32_t c = (rop >> 16) & 0xFF;
  return ((c >> 2) & 0x33) != (c & 0x33);
}
inline bool rop_uses_pattern(DWORD rop) {
  uint32_t c = (rop >> 16) & 0xFF;
  return ((c >> 4) & 0x0F) != (c & 0x0F);
}

// A brush as it paints on one target: its pixel at any surface position.
struct Paint {
  bool null = true;
  uint32_t color = 0;
  const Surface* pattern = nullptr;  // pattern brushes (kept alive by the brush)
  bool pattern_mono = false;
  uint32_t fg = 0, bg = 0;  // mono patterns and hatches: 0-bits draw fg, 1-bits bg
  int hatch = -1;
  bool hatch_transparent = false;  // hatch gaps keep the destination (TRANSPARENT mode)
  int org_x = 0, org_y = 0;
  std::shared_ptr<Brush> keep;

  bool solid() const { return !null && !pattern && hatch < 0; }
  bool opaque_at(int x, int y) const;
  uint32_t at(int x, int y) const;
};

Paint paint_of(const Target& t, const std::shared_ptr<Brush>& brush);
// The colour of a pen or brush, the DC's pen/brush colour for the stock DC_PEN/DC_BRUSH.
COLORREF pen_color(const Dc& dc, const Pen& pen);

// Fills a surface rectangle (clipped) with the paint under a pen raster operation.
void fill_rect(Target& t, const RECT& r, const Paint& paint, int rop2_code = R2_COPYPEN);
void fill_solid(Target& t, const RECT& r, uint32_t pixel);
// Applies a ROP3 with the paint as pattern and no source over a surface rectangle (PatBlt).
void pat_rect(Target& t, const RECT& r, const Paint& paint, DWORD rop);
// One pixel under a pen raster operation, clipped.
void plot(Target& t, int x, int y, uint32_t pixel, int rop2_code);
bool clip_contains(const Target& t, int x, int y);

// Nearest-neighbour mapping of a destination extent onto a source extent, as a stretch
// draws it (either extent negative: mirrored). For each destination coordinate in [lo, hi)
// (surface coordinates), src[d - lo] is the source coordinate. trim() narrows [lo, hi) to the
// destinations whose source lies in [0, limit), which is one run since the map is monotonic.
struct AxisMap {
  int lo = 0, hi = 0;
  std::vector<int> src;
  void trim(int limit);
  void clip(int from, int to);  // narrows to [from, to)
  int at(int d) const { return src[static_cast<size_t>(d - lo)]; }
};
AxisMap axis_map(int dst_origin, int dst_extent, int src_origin, int src_extent);

}  // namespace w32::gdi

#endif
