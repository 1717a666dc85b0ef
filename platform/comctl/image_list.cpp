/*
 * Image lists. Each image is kept as its own block of pixels with a transparency mask, which
 * is what every caller asks for: a strip cut into equal images, a mask from a colour or from
 * a mask bitmap, and drawing with the masked pixels left alone. Drawing goes through a DIB
 * section and TransparentBlt with a key colour that the image itself does not use.
 */
#include "comctl/image_list.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <unordered_set>

#include "w32/kernel.h"
#include "w32/user.h"

// The handle callers hold is a pointer to this struct, and it counts as valid only while it is in
// lists(). The API functions turn bitmaps or icons into images here; drawing copies an image's
// pixels out under lists_mutex() and hands them to draw_pixels after unlocking. Each image holds
// exactly cx * cy pixels, in top-down rows, so cx and cy cannot change while images are kept.
struct _IMAGELIST {
  int cx = 0, cy = 0;
  UINT flags = 0;
  // Drawn behind masked pixels when a caller passes CLR_DEFAULT; CLR_NONE leaves those pixels of
  // the target as they are.
  COLORREF bk = CLR_NONE;
  struct Image {
    // Values are 0x00RRGGBB. The mask below, when present, has one entry per pixel, and nonzero
    // means not drawn.
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> transparent;  // empty: opaque
  };
  std::vector<Image> images;
};

namespace w32::comctl {
namespace {

// Guards the set of handles and the contents of the lists. It is not recursive, so code holding it
// must not call live() or an ImageList_ function that locks. It is never deleted, so it stays
// usable while static objects are destroyed at exit.
std::mutex& lists_mutex() {
  static auto* m = new std::mutex;
  return *m;
}
// Looking a handle up compares pointer values only, so a stale handle can be tested without
// reading the memory it points to.
std::set<HIMAGELIST>& lists() {
  static auto* s = new std::set<HIMAGELIST>;
  return *s;
}

// The list, or null for a handle that names none (already destroyed, or never one).
HIMAGELIST live(HIMAGELIST h) {
  std::lock_guard<std::mutex> g(lists_mutex());
  return lists().count(h) ? h : nullptr;
}

// Cuts a strip (and its mask strip) into images of the list's size.
int add_strip(HIMAGELIST list, const std::vector<uint32_t>& px, int w, int h,
              const std::vector<uint32_t>* mask, const COLORREF* key) {
  if (w <= 0 || h <= 0 || list->cx <= 0) return -1;
  // Only whole images count: a strip 70 wide cut at 16 gives 4 images and drops the last 6
  // columns. A strip narrower than one image fails with -1.
  int count = w / list->cx;
  if (count == 0) return -1;
  bool masked = (list->flags & ILC_MASK) != 0;
  uint32_t key_px = key ? pixel_of(*key) : 0;
  int first = static_cast<int>(list->images.size());
  for (int n = 0; n < count; ++n) {
    _IMAGELIST::Image img;
    // Starts from the button face colour, and fully transparent in a masked list, because a strip
    // shorter than the list's height leaves the lower rows unwritten.
    img.pixels.assign(static_cast<size_t>(list->cx) * list->cy,
                      pixel_of(GetSysColor(COLOR_3DFACE)));
    if (masked) img.transparent.assign(img.pixels.size(), 1);
    for (int y = 0; y < std::min(h, list->cy); ++y) {
      for (int x = 0; x < list->cx; ++x) {
        // Image n begins n * cx pixels into each strip row: with w = 64 and cx = 16, pixel (3, 1)
        // of image 2 is at 64 + 32 + 3 = 99. The mask is read at the same index, so it must have
        // the strip's width.
        size_t src = static_cast<size_t>(y) * w + n * list->cx + x;
        size_t dst = static_cast<size_t>(y) * list->cx + x;
        img.pixels[dst] = px[src] & 0xFFFFFF;
        // Without ILC_MASK the mask and the key are both ignored, and the image's mask stays
        // empty, which means opaque.
        if (!masked) continue;
        // A mask bitmap wins over a key colour. Any nonblack mask pixel means transparent; with
        // neither given, the pixels are opaque.
        if (mask)
          img.transparent[dst] = ((*mask)[src] & 0xFFFFFF) != 0;
        else if (key)
          img.transparent[dst] = img.pixels[dst] == key_px;
        else
          img.transparent[dst] = 0;
      }
    }
    list->images.push_back(std::move(img));
  }
  return first;
}

// A colour none of the opaque pixels has, so TransparentBlt leaves exactly the masked ones.
uint32_t free_key(const std::vector<uint32_t>& px, const std::vector<uint8_t>& transparent) {
  std::unordered_set<uint32_t> used;
  for (size_t i = 0; i < px.size(); ++i)
    if (transparent.empty() || !transparent[i]) used.insert(px[i] & 0xFFFFFF);
  // Counts down from magenta: if 0xFF00FF is taken, 0xFF00FE is tried next, wrapping from 0 to
  // 0xFFFFFF. Colours found only under the mask do not count as used.
  for (uint32_t k = 0xFF00FF;; k = (k - 1) & 0xFFFFFF)
    if (!used.count(k)) return k;
}

// A weighted average per channel, rounded down: 255 and 0 mixed 3 to 1 gives 765 / 4 = 191. The
// two weights must not add up to 0.
uint32_t mix(uint32_t a, uint32_t b, int parts_a, int parts_b) {
  auto ch = [&](int s) {
    int va = (a >> s) & 0xFF, vb = (b >> s) & 0xFF;
    return static_cast<uint32_t>((va * parts_a + vb * parts_b) / (parts_a + parts_b)) << s;
  };
  return ch(16) | ch(8) | ch(0);
}

}  // namespace

// Gives the bitmap as top-down 32-bit pixels whatever its own depth. On false, w, h and px may
// already have been changed, so callers must not use them.
bool read_bitmap(HBITMAP bm, int& w, int& h, std::vector<uint32_t>& px) {
  BITMAP info{};
  if (!bm || GetObjectA(bm, sizeof info, &info) == 0) return false;
  w = info.bmWidth;
  h = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  if (w <= 0 || h <= 0) return false;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  // A negative height asks for top-down rows, the order in which all the pixel blocks here are
  // indexed.
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  px.assign(static_cast<size_t>(w) * h, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  int rows = GetDIBits(dc, bm, 0, static_cast<UINT>(h), px.data(), &bi, DIB_RGB_COLORS);
  DeleteDC(dc);
  return rows == h;
}

// transparent is either empty or has one entry per pixel of px.
bool draw_pixels(HDC dc, int x, int y, int w, int h, const std::vector<uint32_t>& px,
                 const std::vector<uint8_t>& transparent) {
  if (!dc || w <= 0 || h <= 0 || px.size() < static_cast<size_t>(w) * h) return false;
  bool any_transparent = !transparent.empty() && std::any_of(transparent.begin(), transparent.end(),
                                                             [](uint8_t t) { return t; });
  // With every pixel masked there is nothing to draw, and that counts as success.
  if (any_transparent &&
      std::all_of(transparent.begin(), transparent.end(), [](uint8_t t) { return t; }))
    return true;
  uint32_t key = any_transparent ? free_key(px, transparent) : 0;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib || !bits) return false;
  auto* out = static_cast<uint32_t*>(bits);
  // Masked pixels take the key colour, which no opaque pixel has. The top byte is cleared so that
  // the stored colours compare equal to the key.
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i)
    out[i] = (any_transparent && transparent[i]) ? key : (px[i] & 0xFFFFFF);
  GdiFlush();
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, dib);
  // The key is 0x00RRGGBB but a COLORREF keeps red in the low byte, so RGB() reorders the
  // channels. A picture with no masked pixels needs no key and takes the plain copy.
  BOOL ok = any_transparent ? TransparentBlt(dc, x, y, w, h, mem, 0, 0, w, h,
                                             RGB((key >> 16) & 0xFF, (key >> 8) & 0xFF, key & 0xFF))
                            : BitBlt(dc, x, y, w, h, mem, 0, 0, SRCCOPY);
  // The bitmap must be out of the memory DC before DeleteObject can free it.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(dib);
  return ok != FALSE;
}

// Draws an embossed outline: the dark parts of the image in the highlight colour, moved one pixel
// right and down, then again in the shadow colour at their own place. The result is one pixel
// wider and taller than the image.
bool draw_image_disabled(HIMAGELIST list, int i, HDC dc, int x, int y) {
  std::vector<uint32_t> px;
  std::vector<uint8_t> transparent;
  int w, h;
  {
    std::lock_guard<std::mutex> g(lists_mutex());
    if (!lists().count(list) || i < 0 || i >= static_cast<int>(list->images.size())) return false;
    const auto& img = list->images[i];
    w = list->cx + 1;
    h = list->cy + 1;
    px.assign(static_cast<size_t>(w) * h, 0);
    transparent.assign(px.size(), 1);
    uint32_t shadow = pixel_of(GetSysColor(COLOR_3DSHADOW));
    uint32_t light = pixel_of(GetSysColor(COLOR_3DHILIGHT));
    // Only the parts darker than a light grey carry the shape; the rest would be a blot.
    auto dark = [&](int xx, int yy) {
      size_t k = static_cast<size_t>(yy) * list->cx + xx;
      if (!img.transparent.empty() && img.transparent[k]) return false;
      uint32_t p = img.pixels[k];
      // Weighted brightness from 0 to 255, where anything under 192 counts as dark. Pure red gives
      // 76 and is drawn; yellow gives 226 and is skipped.
      int lum = (((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100;
      return lum < 0xC0;
    };
    for (int yy = 0; yy < list->cy; ++yy)
      for (int xx = 0; xx < list->cx; ++xx)
        if (dark(xx, yy)) {
          size_t k = static_cast<size_t>(yy + 1) * w + xx + 1;
          px[k] = light;
          transparent[k] = 0;
        }
    // This pass must come second, so that the shadow covers the highlight where the two overlap.
    for (int yy = 0; yy < list->cy; ++yy)
      for (int xx = 0; xx < list->cx; ++xx)
        if (dark(xx, yy)) {
          size_t k = static_cast<size_t>(yy) * w + xx;
          px[k] = shadow;
          transparent[k] = 0;
        }
  }
  // px and transparent are private copies, so the GDI work runs without the lock.
  return draw_pixels(dc, x, y, w, h, px, transparent);
}

}  // namespace w32::comctl

using namespace w32::comctl;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int) {
  if (cx <= 0 || cy <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* list = new _IMAGELIST;
  list->cx = cx;
  list->cy = cy;
  list->flags = flags;
  // initial only reserves room; the new list still has no images. The last parameter is not used.
  if (initial > 0) list->images.reserve(static_cast<size_t>(initial));
  std::lock_guard<std::mutex> g(lists_mutex());
  lists().insert(list);
  return list;
}

BOOL ImageList_Destroy(HIMAGELIST h) {
  {
    std::lock_guard<std::mutex> g(lists_mutex());
    // Taking the handle out of the set first makes a second destroy return FALSE instead of
    // deleting twice.
    if (!lists().erase(h)) return FALSE;
  }
  delete h;
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST h) {
  std::lock_guard<std::mutex> g(lists_mutex());
  return lists().count(h) ? static_cast<int>(h->images.size()) : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST h, UINT count) {
  std::lock_guard<std::mutex> g(lists_mutex());
  if (!lists().count(h)) return FALSE;
  // Growing appends copies of this image, black and, in a masked list, fully transparent;
  // shrinking drops images from the end.
  _IMAGELIST::Image blank;
  blank.pixels.assign(static_cast<size_t>(h->cx) * h->cy, 0);
  if (h->flags & ILC_MASK) blank.transparent.assign(blank.pixels.size(), 1);
  h->images.resize(count, blank);
  return TRUE;
}

int ImageList_Add(HIMAGELIST h, HBITMAP image, HBITMAP mask) {
  if (!live(h)) return -1;
  int w, hh, mw, mh;
  std::vector<uint32_t> px, mpx;
  if (!read_bitmap(image, w, hh, px)) return -1;
  // A mask smaller than the image in either direction, or one that cannot be read, is ignored and
  // the image is added as if none had been given.
  bool have_mask = mask && read_bitmap(mask, mw, mh, mpx) && mw >= w && mh >= hh;
  if (have_mask && (mw != w || mh != hh)) {
    // Use the mask's top-left part when it is larger than the image.
    std::vector<uint32_t> cut(static_cast<size_t>(w) * hh);
    // Repacks the mask to the image's row length, since add_strip reads both with one index.
    for (int y = 0; y < hh; ++y)
      std::copy_n(mpx.begin() + static_cast<ptrdiff_t>(y) * mw, w,
                  cut.begin() + static_cast<ptrdiff_t>(y) * w);
    mpx.swap(cut);
  }
  std::lock_guard<std::mutex> g(lists_mutex());
  return add_strip(h, px, w, hh, have_mask ? &mpx : nullptr, nullptr);
}

int ImageList_AddMasked(HIMAGELIST h, HBITMAP image, COLORREF key) {
  if (!live(h)) return -1;
  int w, hh;
  std::vector<uint32_t> px;
  if (!read_bitmap(image, w, hh, px)) return -1;
  std::lock_guard<std::mutex> g(lists_mutex());
  // CLR_NONE means no key, so the copied pixels are all opaque.
  return add_strip(h, px, w, hh, nullptr, key == CLR_NONE ? nullptr : &key);
}

int ImageList_ReplaceIcon(HIMAGELIST h, int i, HICON icon) {
  if (!live(h)) return -1;
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return -1;
  int w = 0, hh = 0, mw = 0, mh = 0;
  std::vector<uint32_t> px, mpx;
  bool ok = read_bitmap(info.hbmColor, w, hh, px);
  bool have_mask = info.hbmMask && read_bitmap(info.hbmMask, mw, mh, mpx);
  // GetIconInfo hands over copies of both bitmaps that the caller must delete. This happens before
  // the check of ok so that a failed read frees them too.
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (!ok) return -1;
  std::lock_guard<std::mutex> g(lists_mutex());
  // -1 appends; other values must name an image already in the list.
  if (i >= static_cast<int>(h->images.size()) || i < -1) return -1;
  // Icons come in their own size: sample them to the list's.
  _IMAGELIST::Image img;
  img.pixels.resize(static_cast<size_t>(h->cx) * h->cy);
  // The icon's mask is kept even in a list created without ILC_MASK, unlike in add_strip.
  img.transparent.assign(img.pixels.size(), 0);
  for (int y = 0; y < h->cy; ++y)
    for (int x = 0; x < h->cx; ++x) {
      // Nearest-pixel sampling: from 32 wide to 16, column 5 reads column 10. As x stays below cx,
      // sx stays below w.
      int sx = x * w / h->cx, sy = y * hh / h->cy;
      size_t k = static_cast<size_t>(y) * h->cx + x;
      img.pixels[k] = px[static_cast<size_t>(sy) * w + sx] & 0xFFFFFF;
      if (have_mask && sx < mw && sy < mh)
        img.transparent[k] = (mpx[static_cast<size_t>(sy) * mw + sx] & 0xFFFFFF) != 0;
    }
  if (i == -1) {
    h->images.push_back(std::move(img));
    return static_cast<int>(h->images.size()) - 1;
  }
  h->images[i] = std::move(img);
  return i;
}

BOOL ImageList_Replace(HIMAGELIST h, int i, HBITMAP image, HBITMAP mask) {
  int w, hh, mw, mh;
  std::vector<uint32_t> px, mpx;
  if (!read_bitmap(image, w, hh, px)) return FALSE;
  // Here the mask must match the image's size exactly; a larger one is ignored, not cut as in
  // ImageList_Add.
  bool have_mask = mask && read_bitmap(mask, mw, mh, mpx) && mw == w && mh == hh;
  std::lock_guard<std::mutex> g(lists_mutex());
  if (!lists().count(h) || i < 0 || i >= static_cast<int>(h->images.size())) return FALSE;
  // The bitmap's first image-sized part replaces the image.
  _IMAGELIST one;
  // A local list with the same size and flags lets add_strip do the cutting. It is never put in
  // lists(), and any further images from a wide bitmap are dropped with it.
  one.cx = h->cx;
  one.cy = h->cy;
  one.flags = h->flags;
  if (add_strip(&one, px, w, hh, have_mask ? &mpx : nullptr, nullptr) < 0) return FALSE;
  h->images[i] = std::move(one.images.front());
  return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST h, int i) {
  std::lock_guard<std::mutex> g(lists_mutex());
  if (!lists().count(h)) return FALSE;
  // -1 empties the list. Removing a single image moves the later ones down: after removing 1, the
  // old image 2 is image 1.
  if (i == -1) {
    h->images.clear();
    return TRUE;
  }
  if (i < 0 || i >= static_cast<int>(h->images.size())) return FALSE;
  h->images.erase(h->images.begin() + i);
  return TRUE;
}

BOOL ImageList_DrawEx(HIMAGELIST h, int i, HDC dc, int x, int y, int dx, int dy, COLORREF bk,
                      COLORREF fg, UINT style) {
  std::vector<uint32_t> px;
  std::vector<uint8_t> transparent;
  int w, hh;
  {
    std::lock_guard<std::mutex> g(lists_mutex());
    if (!lists().count(h) || i < 0 || i >= static_cast<int>(h->images.size())) return FALSE;
    const auto& img = h->images[i];
    // dx and dy crop from the top-left corner and never scale; 0 or anything not smaller than the
    // image means its full size.
    w = (dx > 0 && dx < h->cx) ? dx : h->cx;
    hh = (dy > 0 && dy < h->cy) ? dy : h->cy;
    if (bk == CLR_DEFAULT) bk = h->bk;
    // Comes after the default is resolved, so ILD_TRANSPARENT overrides both the list's background
    // and one the caller passed.
    if (style & ILD_TRANSPARENT) bk = CLR_NONE;
    if (fg == CLR_DEFAULT || fg == CLR_NONE) fg = GetSysColor(COLOR_HIGHLIGHT);
    px.resize(static_cast<size_t>(w) * hh);
    transparent.assign(px.size(), 0);
    for (int yy = 0; yy < hh; ++yy)
      for (int xx = 0; xx < w; ++xx) {
        size_t src = static_cast<size_t>(yy) * h->cx + xx, dst = static_cast<size_t>(yy) * w + xx;
        bool clear = !img.transparent.empty() && img.transparent[src];
        uint32_t p = img.pixels[src];
        // Draws the mask itself, white where transparent and black elsewhere, ignoring background
        // and blending.
        if (style & ILD_MASK) {
          px[dst] = clear ? 0xFFFFFF : 0;
          continue;
        }
        if (clear) {
          if (bk == CLR_NONE)
            transparent[dst] = 1;
          else
            px[dst] = pixel_of(bk);
          continue;
        }
        // If both blend flags are set, the 50 percent one wins. The 25 percent blend keeps three
        // parts of the image to one of fg.
        if (style & ILD_BLEND50)
          p = mix(p, pixel_of(fg), 1, 1);
        else if (style & ILD_BLEND25)
          p = mix(p, pixel_of(fg), 3, 1);
        px[dst] = p;
      }
  }
  return draw_pixels(dc, x, y, w, hh, px, transparent);
}

BOOL ImageList_Draw(HIMAGELIST h, int i, HDC dc, int x, int y, UINT style) {
  // Zero sizes draw the whole image, and CLR_DEFAULT picks the list's own background colour.
  return ImageList_DrawEx(h, i, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_GetIconSize(HIMAGELIST h, int* cx, int* cy) {
  std::lock_guard<std::mutex> g(lists_mutex());
  if (!lists().count(h) || !cx || !cy) return FALSE;
  *cx = h->cx;
  *cy = h->cy;
  return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST h, int cx, int cy) {
  std::lock_guard<std::mutex> g(lists_mutex());
  if (!lists().count(h) || cx <= 0 || cy <= 0) return FALSE;
  // As on the platform, a new size empties the list.
  h->cx = cx;
  h->cy = cy;
  // Images cut to the old size would be read with the wrong row length. The list is emptied even
  // when the size passed is the same as before.
  h->images.clear();
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST h, COLORREF c) {
  std::lock_guard<std::mutex> g(lists_mutex());
  // CLR_NONE is also a valid old colour, so the result alone does not reveal a bad handle.
  if (!lists().count(h)) return CLR_NONE;
  COLORREF old = h->bk;
  h->bk = c;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST h) {
  std::lock_guard<std::mutex> g(lists_mutex());
  return lists().count(h) ? h->bk : CLR_NONE;
}

HIMAGELIST ImageList_Duplicate(HIMAGELIST h) {
  std::lock_guard<std::mutex> g(lists_mutex());
  if (!lists().count(h)) return nullptr;
  // Copies all pixels and masks, so the two lists are independent and each needs its own
  // ImageList_Destroy.
  auto* copy = new _IMAGELIST(*h);
  lists().insert(copy);
  return copy;
}

HIMAGELIST ImageList_LoadImageA(HINSTANCE inst, LPCSTR name, int cx, int grow, COLORREF key,
                                UINT type, UINT flags) {
  if (type != IMAGE_BITMAP) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // LR_SHARED is removed because this function deletes the bitmap itself once its images are
  // copied.
  auto bm = static_cast<HBITMAP>(LoadImageA(inst, name, IMAGE_BITMAP, 0, 0, flags & ~LR_SHARED));
  if (!bm) return nullptr;
  BITMAP info{};
  GetObjectA(bm, sizeof info, &info);
  int h = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  // Without a width the images are taken as square: a 96 x 16 strip gives six images of 16 x 16.
  if (cx <= 0) cx = h;
  HIMAGELIST list = ImageList_Create(cx, h, (key != CLR_NONE ? ILC_MASK : 0) | ILC_COLOR32,
                                     cx > 0 ? info.bmWidth / cx : 0, grow);
  int first = -1;
  if (list)
    first = key != CLR_NONE ? ImageList_AddMasked(list, bm, key) : ImageList_Add(list, bm, nullptr);
  DeleteObject(bm);
  // If no image could be added, the new list is destroyed too, so the caller never gets an empty
  // one.
  if (list && first < 0) {
    ImageList_Destroy(list);
    return nullptr;
  }
  return list;
}
