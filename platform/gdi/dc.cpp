/*
 * Device contexts: creation (window DCs for the user module, memory DCs), selection of
 * objects, the saved-state stack, attributes and origins, and the Target that every drawing
 * call opens to find its surface and clip.
 */
#include "gdi/dc.h"

#include <map>

#include "gdi/dib.h"
#include "gdi/internal.h"
#include "w32/kernel.h"

namespace w32::gdi {

namespace {

// The map is allocated once and never deleted, so it outlives static destruction and late calls
// still find it. Callers hold gdi_mutex.
std::map<uintptr_t, std::shared_ptr<Dc>>& dcs() {
  static auto* m = new std::map<uintptr_t, std::shared_ptr<Dc>>;
  return *m;
}

// One 1x1 bitmap is built on first use and shared by every memory DC that has nothing else
// selected. The stock flag exempts it from the selected_dc bookkeeping, which allows a bitmap in
// one DC at a time.
std::shared_ptr<Bitmap> stock_bitmap() {
  static std::shared_ptr<Bitmap> b = [] {
    auto bmp = make_bitmap(1, 1, true);
    bmp->stock = true;
    add_object(bmp);
    return bmp;
  }();
  return b;
}

// Leaves state.bitmap empty, which is right for window DCs; CreateCompatibleDC fills it in. No
// references are taken here: register_dc takes them for the whole state, so every selection must
// be in place before that call.
void init_state(DcState& s) {
  s.brush = std::static_pointer_cast<Brush>(stock_object(WHITE_BRUSH));
  s.pen = std::static_pointer_cast<Pen>(stock_object(BLACK_PEN));
  s.font = std::static_pointer_cast<Font>(stock_object(SYSTEM_FONT));
  s.palette = std::static_pointer_cast<Palette>(stock_object(DEFAULT_PALETTE));
}

HDC register_dc(std::shared_ptr<Dc> dc) {
  uintptr_t h = next_handle();
  dc->handle = reinterpret_cast<HDC>(h);
  // Pairs with the release_state at the end of unregister_dc. Anything placed in the state after
  // this point has to take its own reference, as swap_selected does.
  retain_state(dc->state);
  dcs()[h] = std::move(dc);
  return reinterpret_cast<HDC>(h);
}

void unregister_dc(HDC h) {
  auto it = dcs().find(reinterpret_cast<uintptr_t>(h));
  if (it == dcs().end()) return;
  // This copy keeps the Dc alive after the erase, since the map may have held the last reference
  // and the state is still needed below.
  auto dc = it->second;
  dcs().erase(it);
  // SaveDC took a separate set of references for each level, so each level still on the stack is
  // given back as well as the current state.
  for (auto& s : dc->saved) release_state(s);
  // Clearing the owner lets the bitmap be selected into another DC. Left set, SelectObject would
  // go on refusing it on behalf of a dead handle.
  if (dc->state.bitmap && !dc->state.bitmap->stock) dc->state.bitmap->selected_dc = nullptr;
  release_state(dc->state);
}

// The display module's, registered at library start.
struct ScreenSource {
  int (*width)() = nullptr;
  int (*height)() = nullptr;
  int (*bits)() = nullptr;
};
// Each getter is checked separately, so a source that supplies just some of them still works; the
// others fall back to 1024 x 768 at 32 bits.
ScreenSource g_screen;

int screen_w() {
  return g_screen.width ? g_screen.width() : 1024;
}
int screen_h() {
  return g_screen.height ? g_screen.height() : 768;
}
int screen_bpp() {
  return g_screen.bits ? g_screen.bits() : 32;
}

}  // namespace

// Takes no lock, and GetDeviceCaps reads the pointers without one too, so this has to run before
// other threads start asking about the screen.
void set_screen_source(int (*width)(), int (*height)(), int (*bits)()) {
  g_screen = {width, height, bits};
}

// A memory DC has no surface of its own: the answer changes with each bitmap selection, so the
// pointer must not be kept across SelectObject or RestoreDC. The result is a borrowed pointer and
// may be null.
Surface* Dc::target_surface() const {
  if (memory) return state.bitmap ? state.bitmap->surface.get() : nullptr;
  return surface.get();
}

// Locks for itself although many callers already hold gdi_mutex, so that mutex has to be
// recursive. The returned pointer keeps the Dc alive after a DeleteDC, but its fields are
// protected only while the caller holds the lock.
std::shared_ptr<Dc> find_dc(HDC h) {
  Lock lock(gdi_mutex());
  auto it = dcs().find(reinterpret_cast<uintptr_t>(h));
  return it == dcs().end() ? nullptr : it->second;
}

DWORD dc_object_type(HGDIOBJ h) {
  auto dc = find_dc(reinterpret_cast<HDC>(h));
  if (!dc) return 0;
  return dc->memory ? OBJ_MEMDC : OBJ_DC;
}

// Must cover the same five members as release_state. A new kind of selected object has to be added
// to both, or its count drifts with each save and restore.
void retain_state(const DcState& s) {
  retain_selected(s.brush);
  retain_selected(s.pen);
  retain_selected(s.font);
  retain_selected(s.bitmap);
  retain_selected(s.palette);
}

void release_state(const DcState& s) {
  release_selected(s.brush);
  release_selected(s.pen);
  release_selected(s.font);
  release_selected(s.bitmap);
  release_selected(s.palette);
}

// For a bitmap without DIB bits, or no bitmap, bitmap_ stays null and both ends do nothing.
// Otherwise the shared pointer keeps the bitmap alive until the write-back.
DibSync::DibSync(const std::shared_ptr<Bitmap>& bitmap, bool writes)
    : bitmap_(bitmap && bitmap->dib ? bitmap : nullptr), writes_(writes) {
  if (bitmap_) dib_pull(*bitmap_);
}

DibSync::~DibSync() {
  if (bitmap_ && writes_) dib_push(*bitmap_);
}

uint32_t colorref_to_pixel(COLORREF c, const Palette* palette) {
  // A top byte of 1 marks a palette index in the low 16 bits: 0x01000005 is entry 5. An index past
  // the end, or no palette, gives black. Any other top byte is ignored and the value is read as a
  // plain colour.
  if ((c >> 24) == 1) {
    size_t i = c & 0xFFFF;
    if (!palette || i >= palette->entries.size()) return 0;
    const auto& e = palette->entries[i];
    return (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
  }
  // COLORREF keeps red in the low byte while surfaces keep it in bits 16 to 23, so red and blue
  // trade places: 0x000000FF (red) becomes 0xFF0000.
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

uint32_t mono_of(uint32_t p) {
  uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  // The weights add up to 100, so the threshold is a brightness of 128 without any division. Grey
  // 128 gives 12800 and turns white, grey 127 turns black; pure green (15045) is white and pure
  // red (7650) is black.
  return (r * 30 + g * 59 + b * 11) >= 128 * 100 ? 0xFFFFFF : 0;
}

uint32_t Target::pixel(COLORREF c) const {
  uint32_t p = colorref_to_pixel(c, dc ? dc->state.palette.get() : nullptr);
  return mono ? mono_of(p) : p;
}

// Works in two coordinate systems: the base clip and the surface bounds are in surface
// coordinates, the application's clip in device coordinates. The first two are intersected,
// shifted by the origin, and only then cut by state.clip. With no surface the bounds are empty.
std::vector<RECT> device_clip(const Dc& dc) {
  Surface* s = dc.target_surface();
  RECT bounds = s ? RECT{0, 0, s->width, s->height} : RECT{0, 0, 0, 0};
  std::vector<RECT> clip;
  // The flag tells "no base clip" (the whole surface) apart from a base clip with no rectangles
  // (nothing visible), which an empty vector alone could not do.
  if (dc.base_clip_set) {
    clip = rects_intersect(dc.base_clip, {bounds});
  } else {
    clip = {bounds};
  }
  for (auto& r : clip) {
    // With the origin at (100, 50), a surface rectangle starting at (100, 50) starts at device (0,
    // 0).
    r.left -= dc.origin.x;
    r.right -= dc.origin.x;
    r.top -= dc.origin.y;
    r.bottom -= dc.origin.y;
  }
  if (dc.state.clip) clip = rects_intersect(clip, *dc.state.clip);
  return clip;
}

// Fills a Target with borrowed pointers into the DC, so the DC must outlive it and its selection
// must not change meanwhile. Callers test t.empty() or the clip before touching pixels, as the
// surface can be null.
void open_target(Dc& dc, Target& t, bool writes) {
  t.dc = &dc;
  t.surface = dc.target_surface();
  t.mono = dc.mono();
  // With origin.x 100, viewport 10 and window 30, dx is 80: logical x 30 lands on surface column
  // 110, which is the DC's origin plus the viewport origin.
  t.dx = dc.origin.x + dc.state.viewport_org.x - dc.state.window_org.x;
  t.dy = dc.origin.y + dc.state.viewport_org.y - dc.state.window_org.y;
  t.clip = device_clip(dc);
  for (auto& r : t.clip) {
    // device_clip answers in device coordinates, so the origin is added back. The viewport and
    // window origins stay out of it, because they move drawing but not the clip.
    r.left += dc.origin.x;
    r.right += dc.origin.x;
    r.top += dc.origin.y;
    r.bottom += dc.origin.y;
  }
  // Constructing the DibSync pulls the DIB bits into the surface now; its destructor pushes them
  // back when the Target dies if `writes` is set. The Target should therefore go out of scope
  // before the gdi lock is released, which declaring it after the Lock ensures.
  if (dc.memory && dc.state.bitmap && dc.state.bitmap->dib) t.sync.emplace(dc.state.bitmap, writes);
}

// `origin` and `clip` are both in surface coordinates. The DC shares ownership of the surface, so
// the pixels stay valid until the DC is destroyed, even if the window lets go of them first.
HDC create_surface_dc(std::shared_ptr<Surface> surface, POINT origin, RECT clip, HWND hwnd) {
  if (!surface) return nullptr;
  Lock lock(gdi_mutex());
  auto dc = std::make_shared<Dc>();
  dc->surface = std::move(surface);
  dc->origin = origin;
  dc->base_clip = {clip};
  dc->base_clip_set = true;
  dc->hwnd = hwnd;
  init_state(dc->state);
  return register_dc(std::move(dc));
}

void destroy_surface_dc(HDC h) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(h);
  // A memory DC's handle is ignored here; those end through DeleteDC.
  if (dc && !dc->memory) unregister_dc(h);
}

// Moves an existing DC after its window has moved or changed size. Selected objects, the
// application's clip and the saved levels stay as they are; since that clip is in device
// coordinates, it follows the new origin.
bool set_surface_dc_geometry(HDC h, POINT origin, RECT clip) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(h);
  if (!dc || dc->memory) return false;
  dc->origin = origin;
  dc->base_clip = {clip};
  return true;
}

bool set_surface_dc_clip(HDC h, const std::vector<RECT>& clip) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(h);
  if (!dc || dc->memory) return false;
  // An empty list, or one holding only empty rectangles, leaves a base clip without rectangles. As
  // base_clip_set stays true, the DC then draws nothing, as for a fully covered window.
  dc->base_clip.clear();
  for (const auto& r : clip)
    if (!rect_empty(r)) dc->base_clip.push_back(r);
  return true;
}

// Gives the bounding box of the base clip in surface coordinates, leaving out the application's
// own clip. {0,0,10,10} and {20,5,30,40} give {0,0,30,40}. A DC with nothing visible still
// succeeds, with an all-zero rectangle.
bool surface_dc_bounds(HDC h, RECT* out) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(h);
  if (!dc || dc->memory || !out) return false;
  RECT b{0, 0, 0, 0};
  for (const RECT& r : dc->base_clip) {
    if (rect_empty(r)) continue;
    // The first non-empty rectangle replaces the zero start value. Merging with it instead would
    // stretch the box to (0, 0).
    if (rect_empty(b)) {
      b = r;
      continue;
    }
    b = RECT{std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
             std::max(b.bottom, r.bottom)};
  }
  *out = b;
  return true;
}

HWND window_of_dc(HDC h) {
  auto dc = find_dc(h);
  return dc ? dc->hwnd : nullptr;
}

// Returns a shared pointer, so the surface survives a later change of selection.
std::shared_ptr<Surface> surface_of_dc(HDC h) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(h);
  if (!dc) return nullptr;
  if (dc->memory) {
    if (!dc->state.bitmap) return nullptr;
    // The application can write to a DIB section's bits directly, so the surface is refreshed
    // before it is handed out. Nothing is written back here: a caller that changes the pixels has
    // to push them itself.
    if (dc->state.bitmap->dib) dib_pull(*dc->state.bitmap);
    return dc->state.bitmap->surface;
  }
  return dc->surface;
}

std::shared_ptr<Surface> surface_of_bitmap(HBITMAP h) {
  Lock lock(gdi_mutex());
  auto b = find_as<Bitmap>(h);
  if (!b) return nullptr;
  if (b->dib) dib_pull(*b);
  return b->surface;
}

}  // namespace w32::gdi

using namespace w32::gdi;

namespace {

// Runs f on the live DC, or returns fail (last error ERROR_INVALID_HANDLE) for a dead handle.
template <class R, class F>
R with_dc(HDC h, R fail, F f) {
  // The lock is held while f runs, so f can read and change the DC freely. It must not take a lock
  // whose holder may be waiting for this one.
  Lock lock(gdi_mutex());
  auto dc = find_dc(h);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return fail;
  }
  return f(*dc);
}

template <class T>
std::shared_ptr<T> swap_selected(std::shared_ptr<T>& slot, std::shared_ptr<T> obj) {
  // The new object is retained before the old one is released. When both are the same object, the
  // opposite order could drop its count to zero and let a deferred deletion go ahead while it is
  // still selected.
  retain_selected(obj);
  auto old = slot;
  slot = std::move(obj);
  release_selected(old);
  // Returning the shared pointer keeps the old object alive long enough for the caller to read its
  // handle, even if the release above dropped it from the table.
  return old;
}

}  // namespace

// `hdc` is checked for being live but nothing is copied from it; null is accepted. The new DC
// starts with default attributes and the 1x1 stock bitmap, so a real bitmap has to be selected
// before drawing is of use.
W32_API HDC CreateCompatibleDC(HDC hdc) {
  Lock lock(gdi_mutex());
  if (hdc && !find_dc(hdc)) return nullptr;
  auto dc = std::make_shared<Dc>();
  dc->memory = true;
  init_state(dc->state);
  dc->state.bitmap = stock_bitmap();
  return register_dc(std::move(dc));
}

W32_API HDC CreateDCA(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
  // Only the display exists; its DC draws nowhere but answers GetDeviceCaps.
  if (!driver || (std::string_view(driver) != "DISPLAY" && std::string_view(driver) != "display"))
    return nullptr;
  Lock lock(gdi_mutex());
  auto dc = std::make_shared<Dc>();
  dc->surface = std::make_shared<Surface>();
  // The flag is set while the base clip has no rectangles, so device_clip comes out empty and
  // drawing calls find nothing to paint.
  dc->base_clip_set = true;
  init_state(dc->state);
  return register_dc(std::move(dc));
}

W32_API BOOL DeleteDC(HDC hdc) {
  Lock lock(gdi_mutex());
  if (!find_dc(hdc)) return FALSE;
  unregister_dc(hdc);
  return TRUE;
}

// Returns the new depth of the stack, which is also the level to give RestoreDC: the first save
// returns 1. Zero means failure.
W32_API int SaveDC(HDC hdc) {
  return with_dc(hdc, 0, [](Dc& dc) {
    dc.saved.push_back(dc.state);
    retain_state(dc.state);
    return static_cast<int>(dc.saved.size());
  });
}

W32_API BOOL RestoreDC(HDC hdc, int nSavedDC) {
  return with_dc(hdc, FALSE, [&](Dc& dc) -> BOOL {
    // Negative levels count back from the newest save: with three saved, -1 gives 3 and -3 gives
    // 1. Zero, and anything outside the stack, is refused before any state changes.
    int level = nSavedDC < 0 ? static_cast<int>(dc.saved.size()) + 1 + nSavedDC : nSavedDC;
    if (level <= 0 || level > static_cast<int>(dc.saved.size())) return FALSE;
    // A copy, because the resize below destroys the saved entry.
    DcState restored = dc.saved[static_cast<size_t>(level - 1)];
    // Retained before the saved levels are released, so that objects held only by this level do
    // not reach zero in between.
    retain_state(restored);
    // Drops the restored level and every newer one: restoring level 1 of 3 empties the stack.
    for (size_t i = static_cast<size_t>(level - 1); i < dc.saved.size(); ++i)
      release_state(dc.saved[i]);
    dc.saved.resize(static_cast<size_t>(level - 1));
    // Ownership marks move with the bitmap: the outgoing one becomes free for other DCs and the
    // restored one is claimed for this one. If both are the same bitmap, the mark is already
    // right.
    if (dc.state.bitmap != restored.bitmap) {
      if (dc.state.bitmap && !dc.state.bitmap->stock) dc.state.bitmap->selected_dc = nullptr;
      if (restored.bitmap && !restored.bitmap->stock) restored.bitmap->selected_dc = dc.handle;
    }
    release_state(dc.state);
    dc.state = std::move(restored);
    return TRUE;
  });
}

W32_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  return with_dc(hdc, static_cast<HGDIOBJ>(nullptr), [&](Dc& dc) -> HGDIOBJ {
    auto obj = find_object(h);
    // An object whose deletion is waiting for its last deselection cannot be selected again, or it
    // might stay alive indefinitely.
    if (!obj || obj->delete_pending) return nullptr;
    auto& s = dc.state;
    switch (obj->kind()) {
      case Kind::Brush:
        return swap_selected(s.brush, std::static_pointer_cast<Brush>(obj))->handle;
      case Kind::Pen:
        return swap_selected(s.pen, std::static_pointer_cast<Pen>(obj))->handle;
      case Kind::Font:
        return swap_selected(s.font, std::static_pointer_cast<Font>(obj))->handle;
      case Kind::Bitmap: {
        auto bmp = std::static_pointer_cast<Bitmap>(obj);
        if (!dc.memory) return nullptr;
        // Selecting the current bitmap again succeeds without touching its count or owner.
        if (bmp == s.bitmap) return bmp->handle;
        // A bitmap belongs to at most one DC at a time, so one held elsewhere is refused. The
        // check precedes any change, which leaves the present selection intact on failure.
        if (!bmp->stock && bmp->selected_dc && bmp->selected_dc != dc.handle) return nullptr;
        if (s.bitmap && !s.bitmap->stock) s.bitmap->selected_dc = nullptr;
        if (!bmp->stock) bmp->selected_dc = dc.handle;
        return swap_selected(s.bitmap, bmp)->handle;
      }
      // A region is not kept as a selected object. SelectClipRgn applies it to the clip, and its
      // integer result is returned in the shape of a handle, so callers must not treat it as a
      // previous object.
      case Kind::Region: {
        int r = SelectClipRgn(hdc, reinterpret_cast<HRGN>(h));
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(r));
      }
      case Kind::Palette:
        return nullptr;  // palettes go through SelectPalette
    }
    return nullptr;
  });
}

// Returns the handle without taking a reference, so it stays valid only as long as the object
// does.
W32_API HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  return with_dc(hdc, static_cast<HGDIOBJ>(nullptr), [&](Dc& dc) -> HGDIOBJ {
    auto& s = dc.state;
    switch (type) {
      case OBJ_BRUSH:
        return s.brush ? s.brush->handle : nullptr;
      case OBJ_PEN:
        return s.pen ? s.pen->handle : nullptr;
      case OBJ_FONT:
        return s.font ? s.font->handle : nullptr;
      case OBJ_BITMAP:
        return s.bitmap ? s.bitmap->handle : nullptr;
      case OBJ_PAL:
        return s.palette ? s.palette->handle : nullptr;
      default:
        return nullptr;
    }
  });
}

W32_API int GetDeviceCaps(HDC hdc, int index) {
  // The display's mode is read before taking the gdi lock: the display module takes its own
  // lock and then the surfaces' when it composes, so the order must never be the reverse.
  const int width = screen_w(), height = screen_h(), bits = screen_bpp();
  return with_dc(hdc, 0, [&](Dc&) -> int {
    switch (index) {
      case DRIVERVERSION:
        return 0x400;
      case TECHNOLOGY:
        return DT_RASDISPLAY;
      case HORZRES:
        return width;
      case VERTRES:
        return height;
      case HORZSIZE:
        // 25.4 mm per inch over 96 pixels per inch, scaled by ten to stay in integers: 1024 pixels
        // give 270.
        return width * 254 / 960;  // millimetres at 96 pixels per inch
      case VERTSIZE:
        return height * 254 / 960;
      case BITSPIXEL:
        return bits;
      case PLANES:
        return 1;
      case NUMBRUSHES:
      case NUMPENS:
        return -1;
      case NUMFONTS:
        return 0;
      case NUMCOLORS:
        // A depth of 8 gives 256 colours; deeper modes report -1.
        return bits <= 8 ? 1 << bits : -1;
      case ASPECTX:
      case ASPECTY:
        return 36;
      case ASPECTXY:
        // The diagonal of a 36 by 36 pixel: the square root of 2592 is about 50.9.
        return 51;
      case RASTERCAPS:
        // RC_PALETTE is left out, in agreement with SIZEPALETTE reporting 0.
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
      case LOGPIXELSX:
      case LOGPIXELSY:
        return 96;
      case SIZEPALETTE:
      case NUMRESERVED:
        return 0;
      case COLORRES:
        return 24;
      case VREFRESH:
        return 60;
      default:
        return 0;
    }
  });
}

// Generates a setter and getter pair for one DcState field. `check` is pasted into the setter's
// lambda, so it can use `value`; when it fails the field is unchanged and 0 is returned. Where 0
// is also a legal old value, as for the text alignment, the return value alone does not tell
// failure from success.
#define W32_DC_ATTRIBUTE(Type, Set, Get, field, check)                         \
  W32_API Type Set(HDC hdc, Type value) {                                      \
    return with_dc(hdc, static_cast<Type>(0), [&](Dc& dc) -> Type {            \
      if (!(check)) return static_cast<Type>(0);                               \
      Type old = static_cast<Type>(dc.state.field);                            \
      dc.state.field = value;                                                  \
      return old;                                                              \
    });                                                                        \
  }                                                                            \
  W32_API Type Get(HDC hdc) {                                                  \
    return with_dc(hdc, static_cast<Type>(0),                                  \
                   [&](Dc& dc) { return static_cast<Type>(dc.state.field); }); \
  }

W32_DC_ATTRIBUTE(int, SetBkMode, GetBkMode, bk_mode, value == TRANSPARENT || value == OPAQUE)
W32_DC_ATTRIBUTE(UINT, SetTextAlign, GetTextAlign, align, true)
W32_DC_ATTRIBUTE(int, SetROP2, GetROP2, rop2, value >= R2_BLACK && value <= R2_WHITE)
W32_DC_ATTRIBUTE(int, SetStretchBltMode, GetStretchBltMode, stretch,
                 value >= BLACKONWHITE && value <= HALFTONE)
W32_DC_ATTRIBUTE(int, SetTextCharacterExtra, GetTextCharacterExtra, char_extra, true)

W32_API COLORREF SetBkColor(HDC hdc, COLORREF color) {
  // Failure is CLR_INVALID and not 0, because 0 is black, a legitimate previous colour. The other
  // colour calls follow the same rule.
  return with_dc(hdc, static_cast<COLORREF>(CLR_INVALID), [&](Dc& dc) {
    COLORREF old = dc.state.bk;
    dc.state.bk = color;
    return old;
  });
}
W32_API COLORREF GetBkColor(HDC hdc) {
  return with_dc(hdc, static_cast<COLORREF>(CLR_INVALID), [](Dc& dc) { return dc.state.bk; });
}
W32_API COLORREF SetTextColor(HDC hdc, COLORREF color) {
  return with_dc(hdc, static_cast<COLORREF>(CLR_INVALID), [&](Dc& dc) {
    COLORREF old = dc.state.text;
    dc.state.text = color;
    return old;
  });
}
W32_API COLORREF GetTextColor(HDC hdc) {
  return with_dc(hdc, static_cast<COLORREF>(CLR_INVALID), [](Dc& dc) { return dc.state.text; });
}
// The colour is part of DcState, so SaveDC and RestoreDC carry it along with the selected brush.
W32_API COLORREF SetDCBrushColor(HDC hdc, COLORREF color) {
  return with_dc(hdc, static_cast<COLORREF>(CLR_INVALID), [&](Dc& dc) {
    COLORREF old = dc.state.dc_brush;
    dc.state.dc_brush = color;
    return old;
  });
}
W32_API COLORREF SetDCPenColor(HDC hdc, COLORREF color) {
  return with_dc(hdc, static_cast<COLORREF>(CLR_INVALID), [&](Dc& dc) {
    COLORREF old = dc.state.dc_pen;
    dc.state.dc_pen = color;
    return old;
  });
}

W32_API int SetMapMode(HDC hdc, int mode) {
  // Only the pixel mapping exists here; every caller of this system draws in pixels.
  return with_dc(hdc, 0, [&](Dc& dc) { return mode == MM_TEXT ? dc.state.map_mode : 0; });
}
W32_API int GetMapMode(HDC hdc) {
  return with_dc(hdc, 0, [](Dc& dc) { return dc.state.map_mode; });
}

namespace {
// One body serves every origin and the current position, through a pointer to the DcState member.
// `old` may be null; it is filled before the change, so it receives the previous value.
BOOL set_point(HDC hdc, POINT DcState::*field, int x, int y, LPPOINT old, bool offset) {
  return with_dc(hdc, FALSE, [&](Dc& dc) -> BOOL {
    POINT& p = dc.state.*field;
    if (old) *old = p;
    if (offset) {
      p.x += x;
      p.y += y;
    } else {
      p = POINT{x, y};
    }
    return TRUE;
  });
}
BOOL get_point(HDC hdc, POINT DcState::*field, LPPOINT out) {
  return with_dc(hdc, FALSE, [&](Dc& dc) -> BOOL {
    if (!out) return FALSE;
    *out = dc.state.*field;
    return TRUE;
  });
}
}  // namespace

W32_API BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return set_point(hdc, &DcState::viewport_org, x, y, lppt, false);
}
W32_API BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppt) {
  return get_point(hdc, &DcState::viewport_org, lppt);
}
W32_API BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return set_point(hdc, &DcState::viewport_org, x, y, lppt, true);
}
// open_target subtracts the window origin, so raising x by 10 moves later drawing 10 pixels to the
// left, the opposite of SetViewportOrgEx.
W32_API BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return set_point(hdc, &DcState::window_org, x, y, lppt, false);
}
W32_API BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppt) {
  return get_point(hdc, &DcState::window_org, lppt);
}
W32_API BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return set_point(hdc, &DcState::brush_org, x, y, lppt, false);
}
W32_API BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return set_point(hdc, &DcState::pos, x, y, lppt, false);
}
W32_API BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt) {
  return get_point(hdc, &DcState::pos, lppt);
}

W32_API BOOL GdiFlush(void) {
  return TRUE;
}
