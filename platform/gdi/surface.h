/*
 * Pixel surfaces and the device contexts that draw into them.
 *
 * Everything the software GDI draws lands in a Surface: windows (through the window manager's
 * GetDC/BeginPaint), memory bitmaps and DIB sections alike. The window manager builds its window
 * DCs on create_surface_dc, so this header is the seam between the user and gdi modules.
 */
#ifndef W32_GDI_SURFACE_H
#define W32_GDI_SURFACE_H

#include <w32/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>
#include "w32/test_seam.h"

namespace w32::gdi {

// Top-down rows of 32-bit pixels 0x00RRGGBB (the byte order of a 32-bit top-down DIB).
struct Surface {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  // Some pixels show what lies beneath (marked in their top byte); without, the surface is
  // opaque and the compositor may skip whatever it covers.
  bool see_through = false;
  void resize(int w, int h, uint32_t fill = 0);
  uint32_t* row(int y) {
    return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
  }
  const uint32_t* row(int y) const {
    return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
  }
  uint32_t at(int x, int y) const { return row(y)[x]; }
};

// A device context drawing into `surface`: the DC's logical (0,0) lies at `origin` on the surface,
// drawing is clipped to `clip` (surface coordinates, intersected with the surface bounds).
// `hwnd` is what WindowFromDC reports. Returns nullptr if `surface` is null.
HDC create_surface_dc(std::shared_ptr<Surface> surface, POINT origin, RECT clip, HWND hwnd);
void destroy_surface_dc(HDC dc);

// Moves an existing surface DC to a new origin/clip (e.g. when a window DC is reused after a move).
bool set_surface_dc_geometry(HDC dc, POINT origin, RECT clip);
// Replaces a surface DC's clip by a set of rectangles (surface coordinates), for windows whose
// visible part is not one rectangle (children clipped out, overlapping siblings).
bool set_surface_dc_clip(HDC dc, const std::vector<RECT>& clip);
// The bounds of what a surface DC may draw (its base clip, surface coordinates); false for
// memory DCs and unknown handles.
bool surface_dc_bounds(HDC dc, RECT* out);
// The window a DC was created for (nullptr for memory DCs and unknown handles).
HWND window_of_dc(HDC dc);
// The surface a DC currently draws into (the selected bitmap's for memory DCs).
std::shared_ptr<Surface> surface_of_dc(HDC dc);

// The lock every gdi call holds while it draws; whoever reads surfaces that gdi may be drawing
// into (the compositor) holds it too. Recursive. gdi never calls the window manager or the
// display with it held, so take it last, after any lock of those modules.
std::recursive_mutex& surface_mutex();

bool write_png(const Surface& s, const std::filesystem::path& file);           // libpng, RGB 8-bit
W32_TEST_SEAM bool read_png(const std::filesystem::path& file, Surface& out);  // for tests
// A PNG held in memory (pictures embedded in documents); false for anything else and for
// pictures wider or taller than max_side.
W32_TEST_SEAM bool read_png_bytes(const uint8_t* data, size_t size, Surface& out,
                                  uint32_t max_side);

// Memory bitmaps (CreateCompatibleBitmap, CreateDIBSection, CreateBitmap, LoadBitmapA) are
// surfaces too; nullptr for anything that is not a bitmap.
W32_TEST_SEAM std::shared_ptr<Surface> surface_of_bitmap(HBITMAP bitmap);

// Regions as disjoint rectangles (for update areas): the rectangles of a region (false for
// anything that is not one), and a new region from rectangles.
bool region_rects(HRGN region, std::vector<RECT>& out);
HRGN create_region(const std::vector<RECT>& rects);

}  // namespace w32::gdi

#endif
