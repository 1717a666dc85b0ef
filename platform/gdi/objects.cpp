/*
 * The object table, stock objects, and the object calls that do not need a DC: creating
 * brushes and pens, GetObjectA, GetObjectType, DeleteObject.
 */
#include "gdi/objects.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "gdi/dc.h"
#include "w32/kernel.h"

namespace w32::gdi {

namespace {

// Owns the registered objects by handle value. A stock object has a second reference in its slot,
// and the slot array ends at DC_PEN, the highest index stock_object accepts.
struct Table {
  std::map<uintptr_t, std::shared_ptr<Object>> objects;
  uintptr_t next = 0x01000000;
  std::shared_ptr<Object> stock[DC_PEN + 1];
};

Table& table() {
  static Table* t = new Table;  // never destroyed: DCs of other static objects may outlive it
  return *t;
}

// Describes the stock fonts by platform face names, which the font mapping later turns into
// installed families. A positive height is a cell height and a negative one a character height, so
// 16 and -13 are not on the same scale.
LOGFONTA stock_font(int index) {
  LOGFONTA lf{};
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfWeight = FW_NORMAL;
  const char* face = "MS Sans Serif";
  switch (index) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
      lf.lfHeight = 16;
      lf.lfWeight = FW_BOLD;
      lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
      face = "System";
      break;
    case DEFAULT_GUI_FONT:
    case ANSI_VAR_FONT:
      lf.lfHeight = -11;
      lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
      break;
    default:  // the fixed fonts
      lf.lfHeight = -13;
      lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      face = "Courier New";
      break;
  }
  // Copies at most LF_FACESIZE - 1 characters into a zeroed structure, so the name stays
  // terminated.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// Only builds the object; stock_object marks and registers it. An index with no stock object gives
// null.
std::shared_ptr<Object> make_stock(int index) {
  auto solid = [](COLORREF c, UINT style = BS_SOLID) {
    auto b = std::make_shared<Brush>();
    b->style = style;
    b->color = c;
    return b;
  };
  auto pen = [](COLORREF c, UINT style = PS_SOLID) {
    auto p = std::make_shared<Pen>();
    p->style = style;
    p->color = c;
    return p;
  };
  switch (index) {
    case WHITE_BRUSH:
      return solid(RGB(255, 255, 255));
    case LTGRAY_BRUSH:
      return solid(RGB(192, 192, 192));
    case GRAY_BRUSH:
      return solid(RGB(128, 128, 128));
    case DKGRAY_BRUSH:
      return solid(RGB(64, 64, 64));
    case BLACK_BRUSH:
      return solid(RGB(0, 0, 0));
    case NULL_BRUSH:
      return solid(0, BS_NULL);
    case WHITE_PEN:
      return pen(RGB(255, 255, 255));
    case BLACK_PEN:
      return pen(RGB(0, 0, 0));
    case NULL_PEN:
      return pen(0, PS_NULL);
    case DC_BRUSH:
      return solid(RGB(255, 255, 255));
    case DC_PEN:
      return pen(RGB(0, 0, 0));
    case DEFAULT_PALETTE: {
      // The 20 static colours of the platform's default palette.
      static const uint8_t rgb[20][3] = {
          {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
          {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
          {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
          {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
      auto p = std::make_shared<Palette>();
      for (auto& c : rgb) p->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
      return p;
    }
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT: {
      auto f = std::make_shared<Font>();
      f->lf = stock_font(index);
      return f;
    }
    default:
      return nullptr;
  }
}

}  // namespace

// Recursive because locked functions call each other: add_object holds the lock while next_handle
// takes it again. It is never destroyed, so destructors of static objects can still lock it.
std::recursive_mutex& gdi_mutex() {
  static std::recursive_mutex* mu = new std::recursive_mutex;
  return *mu;
}
// The same mutex as the object table's, so code that takes both cannot deadlock on their order.
std::recursive_mutex& surface_mutex() {
  return gdi_mutex();
}

// Values only count upwards in steps of 4 from 0x01000000, and deletion does not give them back. A
// stale handle therefore fails its lookup instead of naming a newer object.
uintptr_t next_handle() {
  Lock lock(gdi_mutex());
  uintptr_t h = table().next;
  table().next += 4;
  return h;
}

// Registers the object and writes the handle into it, which release_selected and GetStockObject
// rely on. A null object gives a null handle.
HGDIOBJ add_object(std::shared_ptr<Object> obj) {
  if (!obj) return nullptr;
  Lock lock(gdi_mutex());
  uintptr_t h = next_handle();
  obj->handle = reinterpret_cast<HGDIOBJ>(h);
  table().objects[h] = std::move(obj);
  return reinterpret_cast<HGDIOBJ>(h);
}

std::shared_ptr<Object> find_object(HGDIOBJ h) {
  Lock lock(gdi_mutex());
  auto it = table().objects.find(reinterpret_cast<uintptr_t>(h));
  return it == table().objects.end() ? nullptr : it->second;
}

// Drops the table's reference only; anyone still holding the object keeps it alive. An unknown
// handle is ignored.
void remove_object(HGDIOBJ h) {
  Lock lock(gdi_mutex());
  table().objects.erase(reinterpret_cast<uintptr_t>(h));
}

// Creates each stock object on first request and returns the same one afterwards. An index out of
// range or without an object gives null, and nothing is stored for it.
std::shared_ptr<Object> stock_object(int index) {
  if (index < 0 || index > DC_PEN) return nullptr;
  Lock lock(gdi_mutex());
  auto& slot = table().stock[index];
  if (!slot) {
    auto obj = make_stock(index);
    if (!obj) return nullptr;
    // The mark makes DeleteObject report success without removing the object, so programs may
    // delete stock handles freely.
    obj->stock = true;
    add_object(obj);
    slot = obj;
  }
  return slot;
}

// Counts the selections of an object; each call needs a matching release_selected, or a deferred
// deletion would not be carried out.
void retain_selected(const std::shared_ptr<Object>& obj) {
  if (obj) ++obj->selected;
}

// Finishes a deletion that DeleteObject had to put off. A pen selected twice and then deleted
// stays in the table when the count drops from 2 to 1, and is removed when it reaches 0.
void release_selected(const std::shared_ptr<Object>& obj) {
  if (!obj) return;
  if (--obj->selected <= 0 && obj->delete_pending) remove_object(obj->handle);
}

// The bits are released with free, so they must come from malloc or its relatives, or be null.
Bitmap::~Bitmap() {
  std::free(bits);
}

// Negative sizes become 0 and the pixels start as 0. The mono flag only sets the recorded depth;
// the surface is allocated the same way for both kinds. The bitmap has no handle until add_object
// is called.
std::shared_ptr<Bitmap> make_bitmap(int width, int height, bool mono) {
  auto b = std::make_shared<Bitmap>();
  b->surface = std::make_shared<Surface>();
  b->surface->resize(std::max(width, 0), std::max(height, 0), 0);
  b->bpp = mono ? 1 : 32;
  return b;
}

}  // namespace w32::gdi

using namespace w32::gdi;

W32_API HGDIOBJ GetStockObject(int i) {
  auto obj = stock_object(i);
  return obj ? obj->handle : nullptr;
}

// Looks among the objects first and then among the DCs, which are not in this table. Kind is
// returned as a plain number, so its values have to equal the platform's object type codes.
W32_API DWORD GetObjectType(HGDIOBJ h) {
  Lock lock(gdi_mutex());
  if (auto obj = find_object(h)) return static_cast<DWORD>(obj->kind());
  DWORD t = dc_object_type(h);
  if (t == 0) SetLastError(ERROR_INVALID_HANDLE);
  return t;
}

W32_API BOOL DeleteObject(HGDIOBJ ho) {
  Lock lock(gdi_mutex());
  auto obj = find_object(ho);
  if (!obj) return FALSE;
  if (obj->stock) return TRUE;
  if (obj->selected > 0) {
    // A bitmap in a DC cannot go; pens, brushes, fonts and palettes go when let go.
    if (obj->kind() == Kind::Bitmap) return FALSE;
    // The caller is told it succeeded, but the handle keeps resolving until release_selected sees
    // the last selection end.
    obj->delete_pending = true;
    return TRUE;
  }
  remove_object(ho);
  return TRUE;
}

// Changes nothing; the result only says whether the handle names an object.
W32_API BOOL UnrealizeObject(HGDIOBJ h) {
  return find_object(h) ? TRUE : FALSE;
}

W32_API HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_shared<Brush>();
  b->color = color;
  return reinterpret_cast<HBRUSH>(add_object(b));
}

W32_API HBRUSH CreateHatchBrush(int iHatch, COLORREF color) {
  if (iHatch < HS_HORIZONTAL || iHatch > HS_DIAGCROSS) return nullptr;
  auto b = std::make_shared<Brush>();
  b->style = BS_HATCHED;
  b->hatch = iHatch;
  b->color = color;
  return reinterpret_cast<HBRUSH>(add_object(b));
}

W32_API HBRUSH CreatePatternBrush(HBITMAP hbm) {
  Lock lock(gdi_mutex());
  auto bmp = find_as<Bitmap>(hbm);
  if (!bmp || bmp->surface->width == 0 || bmp->surface->height == 0) return nullptr;
  // The pull has to come before the copy below, because the brush does not look at the bitmap
  // again.
  if (bmp->dib) dib_pull(*bmp);
  auto b = std::make_shared<Brush>();
  b->style = BS_PATTERN;
  b->pattern = std::make_shared<Surface>(*bmp->surface);  // the brush keeps its own copy
  // The depth is recorded on the bitmap, not in the surface being copied, so the brush has to note
  // it separately.
  b->pattern_mono = bmp->bpp == 1;
  return reinterpret_cast<HBRUSH>(add_object(b));
}

// The meaning of lbHatch depends on the style: a hatch number for BS_HATCHED, a bitmap handle for
// BS_PATTERN. BS_NULL returns the shared stock brush, which a later DeleteObject leaves in place.
W32_API HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush) {
  if (!plbrush) return nullptr;
  switch (plbrush->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(plbrush->lbColor);
    case BS_NULL:
      return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED:
      return CreateHatchBrush(static_cast<int>(plbrush->lbHatch), plbrush->lbColor);
    case BS_PATTERN:
      return CreatePatternBrush(reinterpret_cast<HBITMAP>(plbrush->lbHatch));
    default:
      return nullptr;
  }
}

// Bits outside the style mask are dropped, and styles beyond PS_INSIDEFRAME are refused. A
// negative width becomes 0. A dashed pen of width 5 turns solid, while one of width 0 or 1 keeps
// its dashes.
W32_API HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
  int style = iStyle & PS_STYLE_MASK;
  if (style > PS_INSIDEFRAME) return nullptr;
  if (style == PS_NULL) return reinterpret_cast<HPEN>(GetStockObject(NULL_PEN));
  auto p = std::make_shared<Pen>();
  p->style = static_cast<UINT>(style);
  p->width = std::max(cWidth, 0);
  // The platform draws patterned pens only one pixel wide.
  if (p->width > 1 && style != PS_SOLID && style != PS_INSIDEFRAME) p->style = PS_SOLID;
  p->color = color;
  return reinterpret_cast<HPEN>(add_object(p));
}

W32_API HPEN CreatePenIndirect(const LOGPEN* plpen) {
  if (!plpen) return nullptr;
  // Only the x part of the width point counts.
  return CreatePen(static_cast<int>(plpen->lopnStyle), plpen->lopnWidth.x, plpen->lopnColor);
}

W32_API int GetObjectA(HANDLE h, int c, LPVOID pv) {
  Lock lock(gdi_mutex());
  auto obj = find_object(h);
  if (!obj) return 0;
  // Implements the call's size rules for every kind: a null buffer asks for the size needed, and a
  // short one gets as much as fits. A LOGFONTA has 60 bytes, so c = 24 copies and returns 24; c of
  // 0 or less returns 0.
  auto put = [&](const void* data, int size) {
    if (!pv) return size;
    int n = std::min(c, size);
    if (n <= 0) return 0;
    std::memcpy(pv, data, static_cast<size_t>(n));
    return n;
  };
  switch (obj->kind()) {
    case Kind::Brush: {
      auto& b = static_cast<Brush&>(*obj);
      LOGBRUSH lb{b.style, b.color, static_cast<ULONG_PTR>(b.hatch)};
      return put(&lb, sizeof lb);
    }
    case Kind::Pen: {
      auto& p = static_cast<Pen&>(*obj);
      LOGPEN lp{p.style, POINT{p.width, 0}, p.color};
      return put(&lp, sizeof lp);
    }
    case Kind::Font:
      return put(&static_cast<Font&>(*obj).lf, sizeof(LOGFONTA));
    case Kind::Palette: {
      // A palette reports just its number of entries, 20 for the default palette, not the colours.
      WORD n = static_cast<WORD>(static_cast<Palette&>(*obj).entries.size());
      return put(&n, sizeof n);
    }
    case Kind::Bitmap: {
      auto& b = static_cast<Bitmap&>(*obj);
      // Starts zeroed, so a bitmap that is not a DIB reports a null bits pointer.
      DIBSECTION ds{};
      ds.dsBm.bmWidth = b.surface->width;
      ds.dsBm.bmHeight = b.surface->height;
      ds.dsBm.bmPlanes = 1;
      if (b.dib) {
        auto* bih = reinterpret_cast<const BITMAPINFOHEADER*>(b.info.data());
        ds.dsBm.bmBitsPixel = bih->biBitCount;
        // DIB rows are padded to 32 bits: 5 pixels at 24 bits take 15 bytes and report 16.
        ds.dsBm.bmWidthBytes = ((b.surface->width * bih->biBitCount + 31) / 32) * 4;
        ds.dsBm.bmBits = b.bits;
        ds.dsBmih = *bih;
        // The stored header is copied first, and then its height and image size are replaced by
        // the values kept on the bitmap.
        ds.dsBmih.biHeight = b.dib_height;
        ds.dsBmih.biSizeImage = static_cast<DWORD>(b.bits_size);
        if (bih->biCompression == BI_BITFIELDS)
          std::memcpy(ds.dsBitfields, b.info.data() + bih->biSize, sizeof ds.dsBitfields);
        // The full DIBSECTION is given only when the buffer can hold all of it. A smaller buffer,
        // or a null one asking for the size, gets the answer for a plain BITMAP below.
        if (pv && c >= static_cast<int>(sizeof(DIBSECTION))) return put(&ds, sizeof ds);
      } else {
        // With the rounding below, a 1-bit row of 17 pixels reports 4 bytes.
        ds.dsBm.bmBitsPixel = static_cast<WORD>(b.bpp);
        // Device bitmaps report rows padded to 16 bits, as the platform does.
        ds.dsBm.bmWidthBytes = ((b.surface->width * b.bpp + 15) / 16) * 2;
      }
      return put(&ds.dsBm, sizeof(BITMAP));
    }
    case Kind::Region:
      return 0;
  }
  return 0;
}
