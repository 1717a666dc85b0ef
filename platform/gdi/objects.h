/*
 * The gdi module's object table: brushes, pens, fonts, bitmaps, palettes and regions behind
 * their handles, and the one lock every gdi call holds.
 *
 * Objects are shared_ptr-owned: a DC that has an object selected keeps it alive, so deleting a
 * selected pen or brush (which the platform defers until it is deselected) can never leave a
 * DC drawing with freed memory.
 */
#ifndef W32_GDI_OBJECTS_H
#define W32_GDI_OBJECTS_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gdi/surface.h"
#include "w32/gdi.h"

namespace w32::gdi {

class FontInstance;

enum class Kind {
  Pen = OBJ_PEN,
  Brush = OBJ_BRUSH,
  Palette = OBJ_PAL,
  Font = OBJ_FONT,
  Bitmap = OBJ_BITMAP,
  Region = OBJ_REGION
};

struct Object {
  virtual ~Object() = default;
  virtual Kind kind() const = 0;
  HGDIOBJ handle = nullptr;
  bool stock = false;  // stock objects and system-colour brushes are never deleted
  int selected = 0;    // how many DCs (or saved DC states) hold it
  bool delete_pending = false;
};

struct Brush : Object {
  Kind kind() const override { return Kind::Brush; }
  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  std::shared_ptr<Surface> pattern;  // BS_PATTERN: a copy of the bitmap when created
  bool pattern_mono = false;         // mono patterns draw with the DC's text and background colours
  int sys_index = -1;                // GetSysColorBrush: follows SetSysColors
};

struct Pen : Object {
  Kind kind() const override { return Kind::Pen; }
  UINT style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct Font : Object {
  Kind kind() const override { return Kind::Font; }
  LOGFONTA lf{};
  std::shared_ptr<FontInstance> instance;  // resolved on first use
};

// A memory bitmap. Device-compatible and mono bitmaps live in `surface` only. A DIB section also
// has the caller-visible `bits` in its own format; the surface is brought up to date from the
// bits before gdi reads it and written back after gdi draws into it (see DibSync in dc.h).
struct Bitmap : Object {
  Kind kind() const override { return Kind::Bitmap; }
  std::shared_ptr<Surface> surface;
  int bpp = 32;  // 1 for monochrome bitmaps (pixels are 0 or 0xFFFFFF)
  HDC selected_dc = nullptr;
  // DIB section.
  bool dib = false;
  std::vector<uint8_t> info;  // BITMAPINFOHEADER + masks + colour table as given
  uint8_t* bits = nullptr;
  size_t bits_size = 0;
  LONG dib_height = 0;  // signed, as given (negative: top-down)
  ~Bitmap() override;
};

struct Palette : Object {
  Kind kind() const override { return Kind::Palette; }
  std::vector<PALETTEENTRY> entries;
};

// A region as disjoint rectangles; regions here come from rectangles, so this stays small.
struct Region : Object {
  Kind kind() const override { return Kind::Region; }
  std::vector<RECT> rects;
};

// The lock of the whole module (recursive: the user module's drawing calls gdi calls).
std::recursive_mutex& gdi_mutex();
using Lock = std::lock_guard<std::recursive_mutex>;

// Allocates a handle in the module's handle space (shared by objects and DCs).
uintptr_t next_handle();
HGDIOBJ add_object(std::shared_ptr<Object> obj);
std::shared_ptr<Object> find_object(HGDIOBJ h);
void remove_object(HGDIOBJ h);

template <class T>
std::shared_ptr<T> find_as(HGDIOBJ h) {
  auto obj = find_object(h);
  return std::dynamic_pointer_cast<T>(obj);
}

// Stock objects (created on first use).
std::shared_ptr<Object> stock_object(int index);

// Selection bookkeeping: a deleted-while-selected object goes when its last holder lets go.
void retain_selected(const std::shared_ptr<Object>& obj);
void release_selected(const std::shared_ptr<Object>& obj);

// A new bitmap object of the given size (mono: 1 bit per pixel, white/black surface).
std::shared_ptr<Bitmap> make_bitmap(int width, int height, bool mono);

}  // namespace w32::gdi

#endif
