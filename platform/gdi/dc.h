/*
 * Device contexts: the drawing state (selected objects, colours, modes, origins, clipping)
 * and the Target a drawing call works on, in surface coordinates with the clip resolved.
 *
 * Window DCs are made by the user module through create_surface_dc; memory DCs by
 * CreateCompatibleDC. Both draw into a Surface: for a memory DC it is the selected bitmap's.
 */
#ifndef W32_GDI_DC_H
#define W32_GDI_DC_H

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "gdi/objects.h"

namespace w32::gdi {

struct DcState {
  std::shared_ptr<Brush> brush;
  std::shared_ptr<Pen> pen;
  std::shared_ptr<Font> font;
  std::shared_ptr<Bitmap> bitmap;  // memory DCs only
  std::shared_ptr<Palette> palette;
  COLORREF text = 0x000000;
  COLORREF bk = 0xFFFFFF;
  int bk_mode = OPAQUE;
  UINT align = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  int rop2 = R2_COPYPEN;
  int stretch = BLACKONWHITE;
  int map_mode = MM_TEXT;
  int char_extra = 0;
  POINT pos{0, 0};
  POINT viewport_org{0, 0};
  POINT window_org{0, 0};
  POINT brush_org{0, 0};
  COLORREF dc_brush = 0xFFFFFF;
  COLORREF dc_pen = 0x000000;
  // SelectClipRgn/IntersectClipRect/ExcludeClipRect, in device coordinates; none = no limit.
  std::optional<std::vector<RECT>> clip;
};

struct Dc {
  HDC handle = nullptr;
  bool memory = false;
  HWND hwnd = nullptr;
  std::shared_ptr<Surface> surface;  // window DCs; memory DCs use state.bitmap->surface
  POINT origin{0, 0};                // device (0,0) on the surface
  std::vector<RECT> base_clip;       // surface coordinates; memory DCs: the whole bitmap
  bool base_clip_set = false;
  DcState state;
  std::vector<DcState> saved;

  Surface* target_surface() const;
  bool mono() const { return memory && state.bitmap && state.bitmap->bpp == 1; }
};

std::shared_ptr<Dc> find_dc(HDC h);
// OBJ_DC or OBJ_MEMDC for a live DC, else 0.
DWORD dc_object_type(HGDIOBJ h);

// Holds every object the state selects (for deferred deletion) — used on create/save/restore.
void retain_state(const DcState& s);
void release_state(const DcState& s);

// Brings a DIB section's surface up to date from its bits on construction and, when
// `writes`, writes the surface back into the bits on destruction.
class DibSync {
 public:
  DibSync(const std::shared_ptr<Bitmap>& bitmap, bool writes);
  ~DibSync();
  DibSync(const DibSync&) = delete;
  DibSync& operator=(const DibSync&) = delete;

 private:
  std::shared_ptr<Bitmap> bitmap_;
  bool writes_;
};
void dib_pull(Bitmap& b);
void dib_push(Bitmap& b);

// What a drawing call draws into: the surface, the clip rectangles in surface coordinates
// and the logical-to-surface offset. Null surface = nothing to draw (no bitmap, empty clip).
struct Target {
  Dc* dc = nullptr;
  Surface* surface = nullptr;
  std::vector<RECT> clip;
  int dx = 0, dy = 0;  // surface = logical + (dx, dy)
  bool mono = false;
  std::optional<DibSync> sync;

  bool empty() const { return surface == nullptr || clip.empty(); }
  POINT to_surface(int x, int y) const { return POINT{x + dx, y + dy}; }
  RECT to_surface(const RECT& r) const {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  }
  // The pixel value for a colour on this target (palette indices resolved, mono mapped).
  uint32_t pixel(COLORREF c) const;
};

// Opens a drawing target on the DC (writes = the call changes pixels). dc must be live.
void open_target(Dc& dc, Target& t, bool writes = true);

// The DC's clip in device coordinates (for GetClipBox and region calls).
std::vector<RECT> device_clip(const Dc& dc);

// COLORREF helpers.
uint32_t colorref_to_pixel(COLORREF c, const Palette* palette);
inline COLORREF pixel_to_colorref(uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
uint32_t mono_of(uint32_t pixel);  // nearest of black and white

// Rectangle helpers.
inline bool rect_empty(const RECT& r) {
  return r.left >= r.right || r.top >= r.bottom;
}
inline RECT rect_intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (rect_empty(r)) r = RECT{0, 0, 0, 0};
  return r;
}
inline RECT rect_normalized(int l, int t, int r, int b) {
  return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}
std::vector<RECT> rects_intersect(const std::vector<RECT>& a, const std::vector<RECT>& b);
std::vector<RECT> rects_subtract(const std::vector<RECT>& a, const RECT& r);
std::vector<RECT> rects_union(const std::vector<RECT>& a, const std::vector<RECT>& b);
RECT rects_bounds(const std::vector<RECT>& a);

}  // namespace w32::gdi

#endif
