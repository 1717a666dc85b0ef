/*
 * HICON handles: the standard icons (drawn here, since no icon files of the platform are
 * used), icons made from bitmaps, and drawing them with their masks.
 */
#include "gdi/icons.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "gdi/dib.h"
#include "gdi/raster.h"
#include "w32/kernel.h"
#include "w32/user_draw.h"

namespace w32::gdi {

namespace {

// The map is allocated once and never freed, so icon handles can still be looked up while other
// static objects are being destroyed. The code here reaches it with gdi_mutex held.
std::map<uintptr_t, std::shared_ptr<Icon>>& icons() {
  static auto* m = new std::map<uintptr_t, std::shared_ptr<Icon>>;
  return *m;
}

constexpr uint32_t kKey = 0xFF00FF;  // background of the drawn icons, never an icon colour

// Draws one of the standard icons with our own gdi on a key-coloured 32 x 32 bitmap.
std::shared_ptr<Icon> draw_standard(int id) {
  // The picture is made with the ordinary drawing calls on a memory DC. Pixels that no call
  // touches keep kKey and are turned transparent at the end, so a shape must not use that colour
  // itself.
  HDC dc = CreateCompatibleDC(nullptr);
  auto colour = make_bitmap(32, 32, false);
  HBITMAP hcolour = reinterpret_cast<HBITMAP>(add_object(colour));
  HGDIOBJ old_bmp = SelectObject(dc, hcolour);
  colour->surface->pixels.assign(colour->surface->pixels.size(), kKey);
  HPEN black = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  HGDIOBJ old_pen = SelectObject(dc, black);
  // Selects a new brush and deletes the one it replaces, so a case can call it repeatedly without
  // leaking. The first call replaces the stock white brush, which DeleteObject leaves alone.
  auto brush = [&](COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    DeleteObject(SelectObject(dc, b));
  };
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  const char* glyph = nullptr;
  COLORREF glyph_color = RGB(255, 255, 255);
  switch (id) {
    case 32513:  // hand / error: red disc with a white cross
      brush(RGB(255, 0, 0));
      Ellipse(dc, 1, 1, 31, 31);
      {
        HPEN white = CreatePen(PS_SOLID, 3, RGB(255, 255, 255));
        HGDIOBJ p = SelectObject(dc, white);
        // LineTo leaves out its end point, hence the uneven coordinates: the first stroke runs
        // from (10,10) to (21,21) and the second from (21,10) to (10,21), which makes the cross
        // symmetrical.
        MoveToEx(dc, 10, 10, nullptr);
        LineTo(dc, 22, 22);
        MoveToEx(dc, 21, 10, nullptr);
        LineTo(dc, 9, 22);
        SelectObject(dc, p);
        DeleteObject(white);
      }
      break;
    case 32514:  // question: white disc, blue question mark
      Ellipse(dc, 1, 1, 31, 31);
      glyph = "?";
      glyph_color = RGB(0, 0, 255);
      break;
    case 32515: {  // exclamation / warning: yellow triangle, black exclamation mark
      brush(RGB(255, 255, 0));
      POINT tri[3] = {{16, 1}, {31, 29}, {1, 29}};
      Polygon(dc, tri, 3);
      glyph = "!";
      glyph_color = RGB(0, 0, 0);
      break;
    }
    case 32516:  // asterisk / information: white disc, blue "i"
      Ellipse(dc, 1, 1, 31, 31);
      glyph = "i";
      glyph_color = RGB(0, 0, 255);
      break;
    case 32517: {  // the platform's logo: four coloured panes
      const COLORREF c[4] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255), RGB(255, 200, 0)};
      for (int i = 0; i < 4; ++i) {
        brush(c[i]);
        // Panes are laid out two by two in steps of 12 but are 11 wide, leaving a one-pixel gap.
        // For i = 3 the corner is (16,16), and the rectangle covers pixels 16 to 26.
        int x = 4 + (i % 2) * 12, y = 4 + (i / 2) * 12;
        Rectangle(dc, x, y, x + 11, y + 11);
      }
      break;
    }
    default: {  // application: a small window
      brush(RGB(255, 255, 255));
      Rectangle(dc, 2, 4, 30, 28);
      // The title bar is painted over the top of the window already drawn, so the order of the two
      // rectangles matters.
      brush(RGB(0, 0, 128));
      Rectangle(dc, 2, 4, 30, 10);
      break;
    }
  }
  if (glyph) {
    // A negative height asks for the character height rather than the cell height. The face name
    // goes through the usual font mapping, where it leads to the serif family.
    HFONT f = CreateFontA(-22, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                          VARIABLE_PITCH | FF_ROMAN, "Times New Roman");
    HGDIOBJ old_font = SelectObject(dc, f);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, glyph_color);
    SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    TextOutA(dc, 16, id == 32515 ? 26 : 24, glyph, 1);
    SelectObject(dc, old_font);
    DeleteObject(f);
  }
  // Puts the DC's own objects back before anything is freed. The bitmap in particular must be out
  // of the DC, because DeleteObject refuses one that is still selected and the handle would stay
  // in the table. Where no case made a brush, the one deleted here is the stock white brush, which
  // stays.
  DeleteObject(SelectObject(dc, old_brush));
  SelectObject(dc, old_pen);
  SelectObject(dc, old_bmp);
  DeleteDC(dc);

  auto icon = std::make_shared<Icon>();
  // The surface is copied by value, so the icon does not depend on the bitmap deleted next.
  icon->color = *colour->surface;
  DeleteObject(hcolour);
  icon->alpha.resize(icon->color.pixels.size());
  // Only an exact match with the key counts as transparent. The key is also replaced by black in
  // the colour picture, since DrawIconEx can be asked for the image without the mask and would
  // otherwise show the key colour.
  for (size_t i = 0; i < icon->alpha.size(); ++i) {
    bool clear = icon->color.pixels[i] == kKey;
    icon->alpha[i] = clear ? 0 : 255;
    if (clear) icon->color.pixels[i] = 0;
  }
  // Makes DestroyIcon succeed without removing the icon, so the handle LoadIconA remembers stays
  // valid.
  icon->shared = true;
  return icon;
}

}  // namespace

// Handles come from the same counter as gdi objects, so an icon and a gdi object do not get the
// same value, although they live in separate tables.
HICON add_icon(std::shared_ptr<Icon> icon) {
  Lock lock(gdi_mutex());
  uintptr_t h = next_handle();
  icons()[h] = std::move(icon);
  return reinterpret_cast<HICON>(h);
}

// Returns a shared reference, so an icon found here stays usable even if DestroyIcon removes its
// handle meanwhile. An unknown handle gives null.
std::shared_ptr<Icon> find_icon(HICON h) {
  Lock lock(gdi_mutex());
  auto it = icons().find(reinterpret_cast<uintptr_t>(h));
  return it == icons().end() ? nullptr : it->second;
}

// Reads the colour rows as a DIB of half the stated height and takes the 1-bit mask from the bytes
// that follow them. The mask may be absent; missing colour rows make the call fail.
std::shared_ptr<Icon> icon_from_image(const uint8_t* image, size_t size) {
  if (!image || size < sizeof(BITMAPINFOHEADER)) return nullptr;
  BITMAPINFOHEADER h;
  std::memcpy(&h, image, sizeof h);
  // The stated height covers both halves, so it must be positive and even: 64 for a 32-pixel icon.
  // The header size is checked against the image before it is used to copy anything.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > size || h.biHeight <= 0 ||
      h.biHeight % 2 != 0)
    return nullptr;
  // Parse the colour half as a DIB of its own.
  std::vector<uint8_t> head(image,
                            image + std::min(size, static_cast<size_t>(h.biSize) + 1024 + 12));
  // The height is halved in the copy, so the caller's image stays unchanged. Pixels are later read
  // from the original, as the copy may hold only its beginning.
  auto* hh = reinterpret_cast<BITMAPINFOHEADER*>(head.data());
  hh->biHeight = h.biHeight / 2;
  DibInfo d;
  if (!parse_dib(reinterpret_cast<const BITMAPINFO*>(head.data()), DIB_RGB_COLORS, nullptr, d))
    return nullptr;
  // Mask rows have one bit per pixel and are padded to 32 bits: a width of 32 gives 4 bytes, a
  // width of 33 gives 8.
  size_t mask_stride = ((static_cast<size_t>(d.width) + 31) / 32) * 4;
  // Serves both as the smallest acceptable size and as the offset at which the mask begins.
  size_t need = d.header_bytes + d.stride * static_cast<size_t>(d.height);
  bool has_mask = size >= need + mask_stride * static_cast<size_t>(d.height);
  if (size < need) return nullptr;
  auto icon = std::make_shared<Icon>();
  icon->color.resize(d.width, d.height);
  icon->alpha.assign(static_cast<size_t>(d.width) * d.height, 255);
  const uint8_t* rows = image + d.header_bytes;
  // Set when any pixel of a 32-bit image has a nonzero fourth byte. If all are zero the image
  // carries no alpha, and taking them literally would make the whole icon invisible.
  bool any_alpha = false;
  for (int y = 0; y < d.height; ++y) {
    // Rows are stored bottom-up: the top row of the icon, y = 0, is the last one in the image.
    const uint8_t* row = rows + static_cast<size_t>(d.height - 1 - y) * d.stride;
    convert_span(d, row, 0, d.width, icon->color.row(y));
    if (d.bpp == 32)
      for (int x = 0; x < d.width; ++x) any_alpha = any_alpha || row[4 * x + 3] != 0;
  }
  // A second pass is needed because the choice between alpha and mask depends on every pixel
  // having been seen.
  for (int y = 0; y < d.height; ++y) {
    const uint8_t* row = rows + static_cast<size_t>(d.height - 1 - y) * d.stride;
    const uint8_t* mask = image + need + static_cast<size_t>(d.height - 1 - y) * mask_stride;
    for (int x = 0; x < d.width; ++x) {
      // Alpha wins over the mask, and with neither the pixel stays opaque. A set mask bit means
      // transparent, the highest bit being the leftmost pixel: x = 10 tests 0x20 in byte 1.
      uint8_t a = 255;
      if (any_alpha)
        a = row[4 * x + 3];
      else if (has_mask && (mask[x >> 3] & (0x80 >> (x & 7))))
        a = 0;
      icon->alpha[static_cast<size_t>(y) * d.width + x] = a;
    }
  }
  return icon;
}

}  // namespace w32::gdi

using namespace w32::gdi;

// Without a module, a numeric name selects a standard icon, drawn on first use and then returned
// with the same handle each time. Everything else is looked up as a resource.
W32_API HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
  if (!hInstance && IS_INTRESOURCE(lpIconName)) {
    int id = static_cast<int>(reinterpret_cast<uintptr_t>(lpIconName));
    if (id < 32512 || id > 32517) return nullptr;
    // Held while the icon is drawn, so two threads cannot both fill the slot. The drawing calls
    // take the same lock again, which works because it is recursive.
    Lock lock(gdi_mutex());
    static std::map<int, HICON> standard;
    auto& slot = standard[id];
    if (!slot) slot = add_icon(draw_standard(id));
    return slot;
  }
  return resource_icon(hInstance, lpIconName);
}

// Builds the icon from copies of the pixels, so both bitmaps remain the caller's to delete. A mask
// is required; a colour bitmap is optional, but a handle that is given must be valid.
W32_API HICON CreateIconIndirect(PICONINFO piconinfo) {
  if (!piconinfo) return nullptr;
  Lock lock(gdi_mutex());
  auto mask = find_as<Bitmap>(piconinfo->hbmMask);
  auto color = piconinfo->hbmColor ? find_as<Bitmap>(piconinfo->hbmColor) : nullptr;
  if (!mask || (piconinfo->hbmColor && !color)) return nullptr;
  // DIB bitmaps are pulled before their surface is read.
  if (mask->dib) dib_pull(*mask);
  if (color && color->dib) dib_pull(*color);
  const Surface& m = *mask->surface;
  auto icon = std::make_shared<Icon>();
  icon->is_icon = piconinfo->fIcon != 0;
  icon->hot_x = piconinfo->xHotspot;
  icon->hot_y = piconinfo->yHotspot;
  int w = m.width;
  // Without a colour bitmap the mask holds both halves: the AND mask above the XOR image.
  int h = color ? m.height : m.height / 2;
  if (w <= 0 || h <= 0) return nullptr;
  icon->color.resize(w, h);
  icon->alpha.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A nonzero mask pixel is transparent. A colour bitmap smaller than the mask is not an
      // error: the pixels it lacks become black.
      bool clear = m.at(x, y) != 0;
      uint32_t c = 0;
      if (color) {
        if (x < color->surface->width && y < color->surface->height) c = color->surface->at(x, y);
      } else {
        // The XOR image lies h rows below its mask row: in a 32 x 64 mask, row 5 of the icon takes
        // its colour from row 37.
        c = m.at(x, y + h);
      }
      icon->alpha[static_cast<size_t>(y) * w + x] = clear ? 0 : 255;
      icon->color.row(y)[x] = c;
    }
  return add_icon(icon);
}

W32_API HICON CopyIcon(HICON hIcon) {
  auto icon = find_icon(hIcon);
  if (!icon) return nullptr;
  auto copy = std::make_shared<Icon>(*icon);
  // A copy of a standard icon belongs to the caller, so DestroyIcon must be able to remove it.
  copy->shared = false;
  return add_icon(copy);
}

// Shared icons report success but stay. For others only the table's reference is dropped, so code
// still holding the icon can finish with it.
W32_API BOOL DestroyIcon(HICON hIcon) {
  Lock lock(gdi_mutex());
  auto it = icons().find(reinterpret_cast<uintptr_t>(hIcon));
  if (it == icons().end()) return FALSE;
  if (!it->second->shared) icons().erase(it);
  return TRUE;
}

// Makes two new bitmaps on each call, which the caller has to delete. Partial opacity is lost:
// alpha below 128 becomes white in the mask and black in the colour bitmap, and the rest counts as
// opaque.
W32_API BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo) {
  auto icon = find_icon(hIcon);
  if (!icon || !piconinfo) return FALSE;
  Lock lock(gdi_mutex());
  int w = icon->color.width, h = icon->color.height;
  auto color = make_bitmap(w, h, false);
  auto mask = make_bitmap(w, h, true);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool clear = icon->alpha[static_cast<size_t>(y) * w + x] < 128;
      color->surface->row(y)[x] = clear ? 0 : icon->color.at(x, y);
      mask->surface->row(y)[x] = clear ? 0xFFFFFF : 0;
    }
  piconinfo->fIcon = icon->is_icon;
  // Icons report their centre as the hot spot, (16,16) for 32 x 32, whatever was stored; only
  // cursors give back their own.
  piconinfo->xHotspot = icon->is_icon ? static_cast<DWORD>(w / 2) : icon->hot_x;
  piconinfo->yHotspot = icon->is_icon ? static_cast<DWORD>(h / 2) : icon->hot_y;
  piconinfo->hbmColor = reinterpret_cast<HBITMAP>(add_object(color));
  piconinfo->hbmMask = reinterpret_cast<HBITMAP>(add_object(mask));
  return TRUE;
}

W32_API BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT,
                        HBRUSH hbrFlickerFreeDraw, UINT diFlags) {
  Lock lock(gdi_mutex());
  auto icon = find_icon(hIcon);
  auto dc = find_dc(hdc);
  if (!icon || !dc) return FALSE;
  int iw = icon->color.width, ih = icon->color.height;
  // A zero size means 32 pixels with DI_DEFAULTSIZE and the icon's own size without it. Each axis
  // is decided separately.
  int w = cxWidth ? cxWidth : ((diFlags & DI_DEFAULTSIZE) ? 32 : iw);
  int h = cyWidth ? cyWidth : ((diFlags & DI_DEFAULTSIZE) ? 32 : ih);
  if (w <= 0 || h <= 0) return FALSE;
  // Flags that name neither mask nor image draw both.
  if ((diFlags & DI_NORMAL) == 0) diFlags |= DI_NORMAL;
  Target t;
  open_target(*dc, t);
  if (t.empty()) return TRUE;
  // The fill comes first, so that transparent pixels and blended edges show the brush instead of
  // what was on the surface before.
  if (hbrFlickerFreeDraw) {
    if (auto b = find_as<Brush>(hbrFlickerFreeDraw))
      fill_rect(t, t.to_surface(RECT{xLeft, yTop, xLeft + w, yTop + h}), paint_of(t, b));
  }
  AxisMap xm = axis_map(xLeft + t.dx, w, 0, iw);
  AxisMap ym = axis_map(yTop + t.dy, h, 0, ih);
  bool use_mask = diFlags & DI_MASK, use_image = diFlags & DI_IMAGE;
  for (const auto& c : t.clip) {
    // Each clip rectangle narrows fresh copies of the maps. Clipping the originals would carry the
    // limits of one rectangle over to the next.
    AxisMap cx = xm, cy = ym;
    cx.clip(c.left, c.right);
    cy.clip(c.top, c.bottom);
    for (int y = cy.lo; y < cy.hi; ++y) {
      int sy = cy.at(y);
      uint32_t* drow = t.surface->row(y);
      for (int x = cx.lo; x < cx.hi; ++x) {
        int sx = cx.at(x);
        uint32_t a = use_mask ? icon->alpha[static_cast<size_t>(sy) * iw + sx] : 255;
        if (!use_image) {
          if (a >= 128) drow[x] = 0;  // the AND mask alone: opaque parts black
          continue;
        }
        uint32_t s = icon->color.at(sx, sy);
        if (t.mono) s = mono_of(s);
        if (a == 255) {
          drow[x] = s;
        } else if (a != 0) {
          // Blends each 8-bit channel separately, with 127 added so that the division rounds to
          // nearest. Source 200 over 100 at alpha 128 gives (25600 + 12700 + 127) / 255 = 150.
          uint32_t d = drow[x], na = 255 - a, out = 0;
          for (int sh = 0; sh <= 16; sh += 8)
            out |= ((((s >> sh) & 0xFF) * a + ((d >> sh) & 0xFF) * na + 127) / 255) << sh;
          drow[x] = out;
        }
      }
    }
  }
  return TRUE;
}

// Zero sizes with DI_DEFAULTSIZE mean the icon is scaled to 32 x 32, whatever its own size.
W32_API BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
  return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
