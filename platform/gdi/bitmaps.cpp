/*
 * Memory bitmaps: device-compatible and monochrome bitmaps, DIB sections (with their bits
 * kept in step with the surface gdi draws into), and GetDIBits/SetDIBits/CreateDIBitmap.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "gdi/dc.h"
#include "gdi/dib.h"
#include "w32/kernel.h"

namespace w32::gdi {

namespace {

// Bitmaps larger than this are refused rather than exhausting memory on a bad size.
constexpr int64_t kMaxPixels = int64_t{1} << 28;

// The 64-bit parameters keep the product of two int sizes from overflowing before it is compared.
// 16384 x 16384 is exactly the limit and still passes; zero and negative sizes fail, so callers
// that accept a zero size must deal with it first.
bool size_ok(int64_t w, int64_t h) {
  return w > 0 && h > 0 && w * h <= kMaxPixels;
}

HBITMAP add_bitmap(std::shared_ptr<Bitmap> b) {
  return reinterpret_cast<HBITMAP>(add_object(std::move(b)));
}

// The section's own format as a BITMAPINFO (40-byte header, masks, colour table).
std::vector<uint8_t> section_info(const DibInfo& d, uint32_t compression) {
  // Sized for the largest case, masks and a full table together, and cut to the bytes really
  // written at the end. An 8-bit section with 256 colours starts at 40 + 12 + 1024 = 1076 bytes
  // and ends at 1064.
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 12 + 4 * static_cast<size_t>(d.colors));
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = d.width;
  // DibInfo keeps the height positive and the direction in top_down; the header has just the sign
  // for it, so the two are joined again here for parse_dib to read later.
  h.biHeight = d.top_down ? -d.height : d.height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(d.bpp);
  h.biCompression = compression;
  h.biSizeImage = static_cast<DWORD>(d.stride * static_cast<size_t>(d.height));
  h.biClrUsed = d.bpp <= 8 ? static_cast<DWORD>(d.colors) : 0;
  std::memcpy(info.data(), &h, sizeof h);
  size_t at = sizeof h;
  if (compression == BI_BITFIELDS) {
    // The three masks sit directly behind the 40-byte header, ahead of any colour table.
    std::memcpy(info.data() + at, d.masks, 12);
    at += 12;
  }
  for (int i = 0; i < d.colors && d.bpp <= 8; ++i) {
    // Table entries are 0xRRGGBB while RGBQUAD stores blue first, so 0x800000 becomes the bytes 00
    // 00 80 00.
    RGBQUAD q{static_cast<BYTE>(d.table[i]), static_cast<BYTE>(d.table[i] >> 8),
              static_cast<BYTE>(d.table[i] >> 16), 0};
    std::memcpy(info.data() + at, &q, 4);
    at += 4;
  }
  info.resize(at);
  return info;
}

// The colour table GetDIBits reports for a bit count: the section's own when it has one of
// that size, black and white for 1 bit, else the standard VGA colours or a colour cube.
void default_table(int bpp, DibInfo& d) {
  // Gives 2, 16 or 256 entries. The caller must pass 1, 4 or 8, since the last branch fills the
  // table up to index 255.
  d.colors = 1 << bpp;
  if (bpp == 1) {
    d.table[0] = 0;
    d.table[1] = 0xFFFFFF;
  } else if (bpp == 4) {
    static const uint32_t vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                     0x008080, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                                     0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    std::copy(vga, vga + 16, d.table);
  } else {
    // Six levels per channel in steps of 51 make 216 entries with blue changing fastest. Pure red
    // is r = 5, at index 5 * 36 = 180.
    int i = 0;
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          d.table[i++] = (uint32_t(r * 51) << 16) | (uint32_t(g * 51) << 8) | uint32_t(b * 51);
    // The 40 places left, 216 to 255, become a grey ramp: k = 0 gives 0, k = 1 gives 6 and k = 39
    // gives 255.
    for (int k = 0; i < 256; ++i, ++k) {
      uint32_t v = static_cast<uint32_t>(k * 255 / 39);
      d.table[i] = (v << 16) | (v << 8) | v;
    }
  }
}

// Finds a picture row in memory whichever way the scans run. In a bottom-up image 100 rows high,
// row 0 is scan 99.
const uint8_t* row_in(const uint8_t* bits, const DibInfo& d, int y_from_top) {
  int scan = d.top_down ? y_from_top : d.height - 1 - y_from_top;
  return bits + static_cast<size_t>(scan) * d.stride;
}

}  // namespace

// Decodes a section's bits into its surface. A program writes to the bits through a plain pointer
// that gdi can't watch, so this has to run before the surface is read. Bitmaps that aren't
// sections are left alone. The stored info has its colours as RGB entries, so no palette is needed
// here.
void dib_pull(Bitmap& b) {
  DibInfo d;
  if (!b.dib ||
      !parse_dib(reinterpret_cast<const BITMAPINFO*>(b.info.data()), DIB_RGB_COLORS, nullptr, d))
    return;
  for (int y = 0; y < d.height; ++y)
    convert_span(d, row_in(b.bits, d, y), 0, d.width, b.surface->row(y));
}

// The opposite of dib_pull: encodes the whole surface back into the bits, so that the program sees
// what gdi drew. The const_cast is sound because the bits are the section's own writable memory;
// row_in takes a const pointer to serve both directions.
void dib_push(Bitmap& b) {
  DibInfo d;
  if (!b.dib ||
      !parse_dib(reinterpret_cast<const BITMAPINFO*>(b.info.data()), DIB_RGB_COLORS, nullptr, d))
    return;
  for (int y = 0; y < d.height; ++y)
    encode_span(d, b.surface->row(y), d.width, const_cast<uint8_t*>(row_in(b.bits, d, y)));
}

}  // namespace w32::gdi

using namespace w32::gdi;

W32_API HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  if (!dc || cx < 0 || cy < 0) return nullptr;
  // An empty size isn't an error: it yields a 1 x 1 monochrome bitmap. This must come before
  // size_ok, which refuses zero.
  if (cx == 0 || cy == 0) return add_bitmap(make_bitmap(1, 1, true));
  if (!size_ok(cx, cy)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // A memory DC that still holds its initial 1 x 1 bitmap is monochrome, and so is what it
  // makes: the platform's behaviour, which mask code depends on.
  try {
    return add_bitmap(make_bitmap(cx, cy, dc->mono()));
  } catch (const std::bad_alloc&) {
    // The exception is turned into a null handle here, since callers of the API expect a return
    // value and an error code.
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

W32_API HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount,
                             const void* lpBits) {
  if (nPlanes != 1 || nWidth < 0 || nHeight < 0) return nullptr;
  if (nWidth == 0 || nHeight == 0) return add_bitmap(make_bitmap(1, 1, true));
  if (!size_ok(nWidth, nHeight)) return nullptr;
  if (nBitCount != 1 && nBitCount != 16 && nBitCount != 24 && nBitCount != 32 && nBitCount != 4 &&
      nBitCount != 8)
    return nullptr;
  Lock lock(gdi_mutex());
  std::shared_ptr<Bitmap> b;
  try {
    b = make_bitmap(nWidth, nHeight, nBitCount == 1);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (lpBits && (nBitCount == 1 || nBitCount >= 16)) {
    // Device-dependent rows: top-down, padded to 16 bits.
    size_t stride = ((static_cast<size_t>(nWidth) * nBitCount + 15) / 16) * 2;
    // Describes the rows to convert_span as if they were a top-down DIB. The stride above differs
    // from a DIB's, which pads to 32 bits: 17 pixels at 1 bit take (17 + 15) / 16 * 2 = 4 bytes,
    // and 5 pixels at 24 bits take 16.
    DibInfo d;
    d.width = nWidth;
    d.height = nHeight;
    d.top_down = true;
    d.bpp = static_cast<int>(nBitCount);
    d.format = nBitCount == 1    ? DibFormat::Pal1
               : nBitCount == 16 ? DibFormat::Rgb555
               : nBitCount == 24 ? DibFormat::Rgb24
                                 : DibFormat::Rgb32;
    d.colors = 2;
    // A set bit in a monochrome bitmap reads as white.
    d.table[1] = 0xFFFFFF;
    const auto* bits = static_cast<const uint8_t*>(lpBits);
    for (int y = 0; y < nHeight; ++y)
      convert_span(d, bits + stride * static_cast<size_t>(y), 0, nWidth, b->surface->row(y));
  }
  return add_bitmap(b);
}

W32_API HBITMAP CreateBitmapIndirect(const BITMAP* pbm) {
  if (!pbm) return nullptr;
  // bmWidthBytes isn't passed on: CreateBitmap works out the row size from width and depth, so the
  // rows must have the 16-bit padding it assumes.
  return CreateBitmap(pbm->bmWidth, pbm->bmHeight, pbm->bmPlanes, pbm->bmBitsPixel, pbm->bmBits);
}

// Creates a bitmap with two copies of its picture: the bits in the program's format, whose address
// is handed out, and the surface that gdi draws into. dib_pull and dib_push carry changes between
// them.
W32_API HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                 HANDLE, DWORD) {
  // Cleared first, so each failure return below leaves the caller with null instead of a stale
  // pointer.
  if (ppvBits) *ppvBits = nullptr;
  Lock lock(gdi_mutex());
  // The DC is optional and serves just to supply a palette for the colour table.
  auto dc = hdc ? find_dc(hdc) : nullptr;
  DibInfo d;
  if (!parse_dib(pbmi, usage, dc ? dc->state.palette.get() : nullptr, d)) return nullptr;
  if (!size_ok(d.width, d.height)) return nullptr;
  // BI_RGB at 16 bits means 5-5-5, so a 5-6-5 section has to be stored with its masks, as do the
  // formats that came with masks of their own. Otherwise later parses of the info would read the
  // wrong colours.
  uint32_t compression = d.format == DibFormat::Bits16 || d.format == DibFormat::Bits32 ||
                                 d.format == DibFormat::Rgb565
                             ? BI_BITFIELDS
                             : BI_RGB;
  std::shared_ptr<Bitmap> b;
  try {
    b = make_bitmap(d.width, d.height, false);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  b->bits_size = d.stride * static_cast<size_t>(d.height);
  b->bits = static_cast<uint8_t*>(std::calloc(1, b->bits_size));
  if (!b->bits) return nullptr;
  // The flag and the info must both be set before dib_pull, which does nothing without the flag
  // and takes the format from the info.
  b->dib = true;
  b->dib_height = d.top_down ? -d.height : d.height;
  b->info = section_info(d, compression);
  // Zeroed bits aren't always black: in a palette format they mean colour 0 of the table, so the
  // surface is decoded from them at once.
  dib_pull(*b);
  if (ppvBits) *ppvBits = b->bits;
  return add_bitmap(b);
}

W32_API int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits,
                      const BITMAPINFO* lpbmi, UINT ColorUse) {
  Lock lock(gdi_mutex());
  auto bmp = find_as<Bitmap>(hbm);
  auto dc = hdc ? find_dc(hdc) : nullptr;
  DibInfo d;
  if (!bmp || !lpBits || !parse_dib(lpbmi, ColorUse, dc ? dc->state.palette.get() : nullptr, d))
    return 0;
  if (start >= static_cast<UINT>(d.height)) return 0;
  // Cuts the count to what the image has left: height 100, start 90 and 20 lines asked gives 10.
  // The check above keeps the unsigned subtraction from wrapping.
  int lines = static_cast<int>(std::min<UINT>(cLines, static_cast<UINT>(d.height) - start));
  DibSync sync(bmp, true);
  DibRows rows{static_cast<const uint8_t*>(lpBits),
               d.stride,
               d.height,
               d.top_down,
               static_cast<int>(start),
               lines};
  Surface& s = *bmp->surface;
  int n = std::min(d.width, s.width);
  for (int y = 0; y < std::min(d.height, s.height); ++y) {
    const uint8_t* row = rows.row(y);
    // A picture row outside the supplied band has no data, and the bitmap keeps what it had there.
    if (!row) continue;
    convert_span(d, row, 0, n, s.row(y));
    // The conversion yields full colours, which a monochrome bitmap must not hold, so each pixel
    // is reduced afterwards.
    if (bmp->bpp == 1)
      for (int x = 0; x < n; ++x) s.row(y)[x] = mono_of(s.row(y)[x]);
  }
  return lines;
}

W32_API HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit,
                               const void* pjBits, const BITMAPINFO* pbmi, UINT iUsage) {
  if (!pbmih) return nullptr;
  int w, h;
  if (pbmih->biSize == sizeof(BITMAPCOREHEADER)) {
    auto* core = reinterpret_cast<const BITMAPCOREHEADER*>(pbmih);
    w = core->bcWidth;
    h = core->bcHeight;
  } else {
    w = pbmih->biWidth;
    // A negative height just marks a top-down image, so -200 means 200 rows.
    h = pbmih->biHeight < 0 ? -pbmih->biHeight : pbmih->biHeight;
  }
  Lock lock(gdi_mutex());
  auto dc = hdc ? find_dc(hdc) : nullptr;
  if (!size_ok(w, h)) return nullptr;
  std::shared_ptr<Bitmap> b;
  try {
    // The header gives the size but not the depth: the result is monochrome for a monochrome DC
    // and colour otherwise, also when there is no DC.
    b = make_bitmap(w, h, dc && dc->mono());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // Registered before it is filled because SetDIBits looks the bitmap up by handle. That call
  // takes gdi_mutex again on this thread, so the lock has to be recursive.
  HBITMAP hbm = add_bitmap(b);
  if ((flInit & CBM_INIT) && pjBits && pbmi)
    SetDIBits(hdc, hbm, 0, static_cast<UINT>(h), pjBits, pbmi, iUsage);
  return hbm;
}

// Works in three ways. With no buffer and a bit count of 0 it describes the bitmap; with no buffer
// and a bit count it completes the header and colour table; with a buffer it also writes the scan
// lines and returns how many.
W32_API int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits,
                      LPBITMAPINFO lpbmi, UINT) {
  Lock lock(gdi_mutex());
  auto bmp = find_as<Bitmap>(hbm);
  if (!bmp || !lpbmi || !hdc) return 0;
  // The program may have written to the section's bits since the last call, so they are decoded
  // before the surface is read.
  if (bmp->dib) dib_pull(*bmp);
  const Surface& s = *bmp->surface;
  BITMAPINFOHEADER& h = lpbmi->bmiHeader;
  // Both header kinds begin with their size, so this field can be read before it is known which
  // one the caller passed.
  bool core = h.biSize == sizeof(BITMAPCOREHEADER);
  if (!core && h.biSize < sizeof(BITMAPINFOHEADER)) return 0;

  DibInfo own;
  bool has_own = bmp->dib && parse_dib(reinterpret_cast<const BITMAPINFO*>(bmp->info.data()),
                                       DIB_RGB_COLORS, nullptr, own);
  int bpp = core ? reinterpret_cast<BITMAPCOREHEADER&>(h).bcBitCount : h.biBitCount;
  if (!lpvBits && bpp == 0) {
    // Asked for the bitmap's own description.
    if (core) return 0;
    h.biWidth = s.width;
    h.biHeight = has_own && own.top_down ? -s.height : s.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(has_own ? own.bpp : bmp->bpp);
    h.biCompression = BI_RGB;
    // Rows are padded to 32 bits: 5 pixels at 24 bits take (120 + 31) / 32 * 4 = 16 bytes. It
    // reads biBitCount, so that has to be set first.
    h.biSizeImage = static_cast<DWORD>(((static_cast<size_t>(s.width) * h.biBitCount + 31) / 32) *
                                       4 * s.height);
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    return 1;
  }
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return 0;
  if (!core) {
    h.biCompression =
        h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32) ? BI_BITFIELDS : BI_RGB;
    // A size the caller did give is kept, even if it isn't the bitmap's; the copy loop below cuts
    // or pads to fit.
    if (h.biWidth == 0) h.biWidth = s.width;
    if (h.biHeight == 0) h.biHeight = s.height;
    h.biPlanes = 1;
    h.biClrUsed = 0;
  }
  // Describe the output as a DIB and fill its colour table.
  DibInfo d;
  if (!parse_dib(lpbmi, DIB_RGB_COLORS, nullptr, d)) return 0;
  if (d.bpp <= 8) {
    // The section's own table fits just when the depth is the same, as its entries are indexed by
    // pixel values of that depth.
    if (has_own && own.bpp == d.bpp) {
      d.colors = own.colors;
      std::copy(own.table, own.table + 256, d.table);
    } else {
      default_table(d.bpp, d);
    }
    // The table follows the header, which may be longer than 40 bytes, so its stated size is used.
    // Entries are 3 bytes after a core header and 4 otherwise.
    auto* table = reinterpret_cast<uint8_t*>(lpbmi) + (core ? sizeof(BITMAPCOREHEADER) : h.biSize);
    for (int i = 0; i < d.colors; ++i) {
      uint8_t* e = table + (core ? 3 : 4) * static_cast<size_t>(i);
      e[0] = static_cast<uint8_t>(d.table[i]);
      e[1] = static_cast<uint8_t>(d.table[i] >> 8);
      e[2] = static_cast<uint8_t>(d.table[i] >> 16);
      if (!core) e[3] = 0;
    }
  } else if (!core && h.biCompression == BI_BITFIELDS) {
    std::memcpy(reinterpret_cast<uint8_t*>(lpbmi) + h.biSize, d.masks, 12);
  }
  if (!core) h.biSizeImage = static_cast<DWORD>(d.stride * static_cast<size_t>(d.height));
  if (!lpvBits) return 1;
  if (start >= static_cast<UINT>(d.height)) return 0;
  int lines = static_cast<int>(std::min<UINT>(cLines, static_cast<UINT>(d.height) - start));
  auto* out = static_cast<uint8_t*>(lpvBits);
  std::vector<uint32_t> blank(static_cast<size_t>(d.width), 0);
  for (int i = 0; i < lines; ++i) {
    int scan = static_cast<int>(start) + i;
    // Scans are counted in the output's order: for a bottom-up image 100 rows high, scan 0 is the
    // bottom row, y = 99.
    int y = d.top_down ? scan : d.height - 1 - scan;
    const uint32_t* src = blank.data();
    // A surface row that is wide enough is encoded in place. Otherwise the line is built in blank,
    // which is zeroed again each time so that nothing of the previous row stays to the right of a
    // narrow bitmap or below a short one.
    if (y < s.height && d.width <= s.width) {
      src = s.row(y);
    } else {
      std::fill(blank.begin(), blank.end(), 0);
      if (y < s.height) std::copy(s.row(y), s.row(y) + std::min(s.width, d.width), blank.begin());
    }
    // Placed by i, not by scan: the first line asked for goes to the start of the buffer, whatever
    // start is.
    encode_span(d, src, d.width, out + static_cast<size_t>(i) * d.stride);
  }
  return lines;
}
