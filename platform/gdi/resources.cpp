/*
 * Pictures from the program's resources: bitmaps and icons registered by (module, id) until
 * the resource system carries them, LoadBitmapA and LoadImageA (also BMP files), and the
 * colour-table adjustments of LR_LOADMAP3DCOLORS and LR_LOADTRANSPARENT.
 */
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "gdi/dib.h"
#include "gdi/icons.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/user_draw.h"

namespace w32::gdi {

namespace {

using Key = std::pair<HINSTANCE, int>;

// Raw picture bytes and the icon handles made from them, by module and id. Icons are decoded when
// first asked for, so an entry in icon_images may have no handle in icons yet.
struct Registry {
  std::map<Key, std::vector<uint8_t>> bitmaps;
  std::map<Key, std::vector<uint8_t>> icon_images;
  std::map<Key, HICON> icons;
};

Registry& registry() {
  // Allocated once and never deleted, so it remains usable while other static objects are
  // destroyed at exit. Callers hold the gdi lock while they use the maps.
  static auto* r = new Registry;
  return *r;
}

// MAKEINTRESOURCE ids and "#123" names; other names are not registered anywhere.
bool resource_id(LPCSTR name, int& id) {
  // This must come before name is read as text, because an integer id in a pointer is not an
  // address.
  if (IS_INTRESOURCE(name)) {
    id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
    return true;
  }
  if (!name || name[0] != '#') return false;
  char* end = nullptr;
  long v = std::strtol(name + 1, &end, 10);
  // The whole rest of the name must be a number that fits 16 bits: "#12a" and "#70000" are both
  // refused.
  if (!end || *end != '\0' || v < 0 || v > 0xFFFF) return false;
  id = static_cast<int>(v);
  return true;
}

// Tries the module first and then the entries registered under a null module. The pointer leads
// into the map, so it must be used or copied before the lock is released.
template <class Map>
auto lookup(Map& m, HINSTANCE module, int id) -> decltype(&m.begin()->second) {
  auto it = m.find(Key{module, id});
  if (it == m.end()) it = m.find(Key{nullptr, id});
  return it == m.end() ? nullptr : &it->second;
}

// A packed DIB that is complete: header, table and every row present.
bool complete_dib(const uint8_t* dib, size_t size, DibInfo& d) {
  // Ensures that the four bytes of the header size can be read. The size they give is then checked
  // against the buffer before parsing.
  if (!dib || size < sizeof(BITMAPCOREHEADER)) return false;
  uint32_t header;
  std::memcpy(&header, dib, 4);
  if (header > size) return false;
  if (!parse_dib(reinterpret_cast<const BITMAPINFO*>(dib), DIB_RGB_COLORS, nullptr, d))
    return false;
  return size >= d.header_bytes + d.stride * static_cast<size_t>(d.height);
}

// Recolours a picture by editing its colour table, leaving the pixel indices alone. Pictures above
// 8 bits per pixel are left unchanged.
void map_colors(std::vector<uint8_t>& dib, const DibInfo& d, UINT flags) {
  if (d.bpp > 8 || !(flags & (LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT))) return;
  // Core headers are followed by three-byte entries, the later headers by four-byte ones. Both
  // store blue, green, red in that order.
  size_t entry = d.core ? 3 : 4;
  uint32_t header;
  std::memcpy(&header, dib.data(), 4);
  uint8_t* table = dib.data() + header;
  auto set = [&](int i, COLORREF c) {
    uint8_t* e = table + entry * static_cast<size_t>(i);
    e[0] = GetBValue(c);
    e[1] = GetGValue(c);
    e[2] = GetRValue(c);
  };
  if (flags & LR_LOADMAP3DCOLORS) {
    for (int i = 0; i < d.colors; ++i) {
      // Compares with the colours parsed earlier, not the bytes being edited, so an entry already
      // mapped is not taken for another grey and mapped again.
      uint32_t c = d.table[i];
      if (c == 0x808080) set(i, GetSysColor(COLOR_3DSHADOW));
      if (c == 0xC0C0C0) set(i, GetSysColor(COLOR_3DFACE));
      if (c == 0xDFDFDF) set(i, GetSysColor(COLOR_3DLIGHT));
    }
  }
  if (flags & LR_LOADTRANSPARENT) {
    // The colour of the top-left pixel becomes the window colour.
    const uint8_t* top_row = dib.data() + d.header_bytes +
                             (d.top_down ? 0 : d.stride * static_cast<size_t>(d.height - 1));
    // The leftmost pixel sits in the high bits of the byte. For 0xA3 the index is 10 at 4 bits per
    // pixel and 1 at 1 bit.
    int index = d.bpp == 8 ? top_row[0] : d.bpp == 4 ? top_row[0] >> 4 : top_row[0] >> 7;
    if (index < d.colors) set(index, GetSysColor(COLOR_WINDOW));
  }
}

// Takes its own copy of the DIB because map_colors() edits it. The caller must have checked that
// all rows are present from bits_offset on.
HBITMAP bitmap_from_dib(std::vector<uint8_t> dib, size_t bits_offset, int cx, int cy, UINT flags) {
  DibInfo d;
  if (!parse_dib(reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS, nullptr, d))
    return nullptr;
  // Has to run before the header is copied and the rows are drawn, since both use the table in
  // this buffer.
  map_colors(dib, d, flags);
  const auto* bmi = reinterpret_cast<const BITMAPINFO*>(dib.data());
  const uint8_t* bits = dib.data() + bits_offset;
  // A zero or negative size means the picture's own, separately for each direction: cx 32 with cy
  // 0 on a 16 by 16 picture gives 32 by 16.
  int w = cx > 0 ? cx : d.width, h = cy > 0 ? cy : d.height;
  HDC screen = CreateCompatibleDC(nullptr);
  HBITMAP out = nullptr;
  if (flags & LR_CREATEDIBSECTION) {
    // Only this copy gets the new size. The original header must keep describing the source rows
    // for StretchDIBits below.
    std::vector<uint8_t> head(dib.begin(), dib.begin() + static_cast<ptrdiff_t>(d.header_bytes));
    if (d.core) {
      auto* c = reinterpret_cast<BITMAPCOREHEADER*>(head.data());
      c->bcWidth = static_cast<WORD>(w);
      c->bcHeight = static_cast<WORD>(h);
    } else {
      auto* ih = reinterpret_cast<BITMAPINFOHEADER*>(head.data());
      ih->biWidth = w;
      // Keeps the row order of the source, which the sign of the height expresses.
      ih->biHeight = d.top_down ? -h : h;
      ih->biSizeImage = 0;
    }
    out = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(head.data()), DIB_RGB_COLORS,
                           nullptr, nullptr, 0);
  } else if (flags & LR_MONOCHROME) {
    out = CreateBitmap(w, h, 1, 1, nullptr);
  } else {
    auto b = make_bitmap(w, h, false);
    out = reinterpret_cast<HBITMAP>(add_object(b));
  }
  if (out) {
    HGDIOBJ old = SelectObject(screen, out);
    SetStretchBltMode(screen, COLORONCOLOR);
    StretchDIBits(screen, 0, 0, w, h, 0, 0, d.width, d.height, bits, bmi, DIB_RGB_COLORS, SRCCOPY);
    // Deselects the new bitmap before the DC goes, so the caller receives one that is not held by
    // any DC.
    SelectObject(screen, old);
  }
  DeleteDC(screen);
  return out;
}

HBITMAP bitmap_from_file(LPCSTR name, int cx, int cy, UINT flags) {
  std::filesystem::path host;
  if (!name || !w32::path::to_host(name, host)) return nullptr;
  std::ifstream in(host, std::ios::binary);
  if (!in) return nullptr;
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The length test comes first, so the signature bytes and the header copy below stay within the
  // file.
  if (file.size() < sizeof(BITMAPFILEHEADER) || file[0] != 'B' || file[1] != 'M') return nullptr;
  BITMAPFILEHEADER fh;
  std::memcpy(&fh, file.data(), sizeof fh);
  std::vector<uint8_t> dib(file.begin() + sizeof fh, file.end());
  DibInfo d;
  if (!parse_dib(reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS, nullptr, d))
    return nullptr;
  // The file header says where the rows are; a file that says nothing sensible has them right
  // after the colour table.
  size_t offset = d.header_bytes;
  // bfOffBits counts from the start of the file, while dib starts after the 14-byte file header.
  // For an 8-bit picture with a 40-byte header and 256 entries, 1078 becomes 1064. An offset that
  // would point into the header or table is ignored.
  if (fh.bfOffBits >= sizeof fh + d.header_bytes) offset = fh.bfOffBits - sizeof fh;
  // Refuses a truncated file before any row is read.
  if (dib.size() < offset + d.stride * static_cast<size_t>(d.height)) return nullptr;
  return bitmap_from_dib(std::move(dib), offset, cx, cy, flags);
}

}  // namespace

bool register_resource_bitmap(HINSTANCE module, int id, const void* dib, size_t size) {
  DibInfo d;
  const auto* p = static_cast<const uint8_t*>(dib);
  if (!complete_dib(p, size, d)) return false;
  Lock lock(gdi_mutex());
  // The bytes are copied, so the caller's buffer may go away afterwards. Registering the same key
  // again replaces the picture.
  registry().bitmaps[Key{module, id}] = std::vector<uint8_t>(p, p + size);
  return true;
}

bool register_resource_icon(HINSTANCE module, int id, const void* image, size_t size) {
  const auto* p = static_cast<const uint8_t*>(image);
  // Decoded here only to prove that the image is usable; the result is dropped and resource_icon()
  // decodes again when needed.
  if (!icon_from_image(p, size)) return false;
  Lock lock(gdi_mutex());
  registry().icon_images[Key{module, id}] = std::vector<uint8_t>(p, p + size);
  // Drops the cached handle so that the next request decodes the new image instead of returning
  // the old icon.
  registry().icons.erase(Key{module, id});
  return true;
}

void clear_resource_pictures() {
  Lock lock(gdi_mutex());
  registry().bitmaps.clear();
  registry().icon_images.clear();
  registry().icons.clear();  // handles already given out stay valid
}

HICON resource_icon(HINSTANCE module, LPCSTR name) {
  int id;
  if (!resource_id(name, id)) return nullptr;
  Lock lock(gdi_mutex());
  auto* image = lookup(registry().icon_images, module, id);
  if (!image) return nullptr;
  // Repeated requests by one module return the same handle. If decoding fails, the slot stays null
  // and the next call tries again.
  auto& slot = registry().icons[Key{module, id}];
  if (!slot) {
    auto icon = icon_from_image(image->data(), image->size());
    if (!icon) return nullptr;
    icon->shared = true;
    slot = add_icon(icon);
  }
  return slot;
}

}  // namespace w32::gdi

using namespace w32::gdi;

W32_API HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName) {
  // Zero sizes and flags ask for the picture's own size, unchanged colours and a device-compatible
  // bitmap.
  return static_cast<HBITMAP>(LoadImageA(hInstance, lpBitmapName, IMAGE_BITMAP, 0, 0, 0));
}

W32_API HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
  if (type == IMAGE_ICON) {
    if (fuLoad & LR_LOADFROMFILE) return nullptr;  // icon files are not read here
    return hInst ? resource_icon(hInst, name) : LoadIconA(nullptr, name);
  }
  if (type != IMAGE_BITMAP) return nullptr;
  if (fuLoad & LR_LOADFROMFILE) return bitmap_from_file(name, cx, cy, fuLoad);
  int id;
  if (!resource_id(name, id)) return nullptr;
  std::vector<uint8_t> dib;
  {
    Lock lock(gdi_mutex());
    auto* found = lookup(registry().bitmaps, hInst, id);
    if (!found) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    // Copied under the lock because found points into the registry, where another thread could
    // replace the entry during the conversion below.
    dib = *found;
  }
  DibInfo d;
  // Besides checking, this fills d, whose header_bytes says where the rows start: in a packed DIB
  // they directly follow the colour table.
  if (!complete_dib(dib.data(), dib.size(), d)) return nullptr;
  return bitmap_from_dib(std::move(dib), d.header_bytes, cx, cy, fuLoad);
}
