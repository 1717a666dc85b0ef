/*
 * Reading a BITMAPINFO: the header forms, bit-field masks and colour tables, checked the way
 * the platform's drawing calls check them before they touch a single row.
 */
#include <algorithm>
#include <bit>
#include <cstring>

#include "gdi/dib.h"

namespace w32::gdi {

namespace {

// Turns a BITMAPINFO into a DibInfo that pixel code can use without reading the header again.
// parse_dib picks the header form from the size field, settles dimensions, depth and channel
// masks, derives format and stride, and last fills the colour table as 0x00RRGGBB. The order
// matters: the format depends on the masks, and the table's position on the header size and any
// masks behind it. Fields are copied out with memcpy, so the header needs no particular alignment.
uint32_t read32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
uint16_t read16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// Stores shift and width per channel, and fails if a mask's set bits are not one run. 0x07E0 gives
// shift 5 and 6 bits, and 0x07E0 >> 5 is 0x3F, which matches; 0x0500 gives 5 against 3 and fails.
// A zero mask passes as an absent channel. A full 32-bit mask is tested apart because 1u << 32 is
// undefined.
bool set_masks(DibInfo& d, uint32_t r, uint32_t g, uint32_t b) {
  const uint32_t m[3] = {r, g, b};
  for (int i = 0; i < 3; ++i) {
    d.masks[i] = m[i];
    if (m[i] == 0) {
      d.mask_shift[i] = 0;
      d.mask_bits[i] = 0;
      continue;
    }
    int low = std::countr_zero(m[i]);
    int bits = std::popcount(m[i]);
    if ((m[i] >> low) != (bits == 32 ? 0xFFFFFFFFu : ((1u << bits) - 1))) return false;  // holes
    d.mask_shift[i] = low;
    d.mask_bits[i] = bits;
  }
  return true;
}

}  // namespace

bool parse_dib(const BITMAPINFO* bmi, UINT usage, const Palette* palette, DibInfo& d) {
  if (!bmi || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return false;
  d = DibInfo{};
  const auto* base = reinterpret_cast<const uint8_t*>(bmi);
  uint32_t size = read32(base);
  uint32_t compression = BI_RGB;
  uint32_t clr_used = 0;
  size_t entry_size;
  const uint8_t* table;
  if (size == sizeof(BITMAPCOREHEADER)) {
    BITMAPCOREHEADER h;
    std::memcpy(&h, base, sizeof h);
    d.core = true;
    d.width = h.bcWidth;
    d.height = h.bcHeight;
    d.bpp = h.bcBitCount;
    entry_size = 3;
    table = base + size;
    if (d.bpp != 1 && d.bpp != 4 && d.bpp != 8 && d.bpp != 24) return false;
  } else if (size >= sizeof(BITMAPINFOHEADER)) {
    BITMAPINFOHEADER h;
    std::memcpy(&h, base, sizeof h);
    // INT32_MIN has no positive counterpart, so negating it below would overflow.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return false;
    d.width = h.biWidth;
    d.top_down = h.biHeight < 0;
    d.height = d.top_down ? -h.biHeight : h.biHeight;
    d.bpp = h.biBitCount;
    compression = h.biCompression;
    clr_used = h.biClrUsed;
    entry_size = 4;
    table = base + size;
    if (compression == BI_BITFIELDS) {
      if (d.bpp != 16 && d.bpp != 32) return false;
      // The masks start at byte 40 in both forms. Behind a plain 40-byte header they push the
      // colour table 12 bytes on; a longer header already counts them in its size.
      const uint8_t* m = size == sizeof(BITMAPINFOHEADER) ? base + size : base + 40;
      if (!set_masks(d, read32(m), read32(m + 4), read32(m + 8))) return false;
      if (size == sizeof(BITMAPINFOHEADER)) table += 12;
    } else if (compression != BI_RGB) {
      return false;  // run-length pictures are not drawn by anything here
    }
    if (d.bpp != 1 && d.bpp != 4 && d.bpp != 8 && d.bpp != 16 && d.bpp != 24 && d.bpp != 32)
      return false;
  } else {
    return false;
  }
  if (d.width <= 0 || d.height <= 0 || d.width > 65535 || d.height > 65535) return false;
  // encode_span works from the masks even for Rgb555, so uncompressed pictures get theirs here.
  if (compression == BI_RGB) {
    if (d.bpp == 16) set_masks(d, 0x7C00, 0x03E0, 0x001F);
    if (d.bpp == 32) set_masks(d, 0xFF0000, 0x00FF00, 0x0000FF);
  }
  switch (d.bpp) {
    case 1:
      d.format = DibFormat::Pal1;
      break;
    case 4:
      d.format = DibFormat::Pal4;
      break;
    case 8:
      d.format = DibFormat::Pal8;
      break;
    case 24:
      d.format = DibFormat::Rgb24;
      break;
    case 16:
      if (d.masks[0] == 0x7C00 && d.masks[1] == 0x03E0 && d.masks[2] == 0x001F)
        d.format = DibFormat::Rgb555;
      else if (d.masks[0] == 0xF800 && d.masks[1] == 0x07E0 && d.masks[2] == 0x001F)
        d.format = DibFormat::Rgb565;
      else
        d.format = DibFormat::Bits16;
      break;
    default:
      d.format = d.masks[0] == 0xFF0000 && d.masks[1] == 0xFF00 && d.masks[2] == 0xFF
                     ? DibFormat::Rgb32
                     : DibFormat::Bits32;
      break;
  }
  // Rows pad to four bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so 16
  // bytes.
  d.stride = ((static_cast<size_t>(d.width) * static_cast<size_t>(d.bpp) + 31) / 32) * 4;

  if (d.bpp <= 8) {
    // A zero or oversized count means a full table, so colors stays within 2^bpp.
    int max = 1 << d.bpp;
    d.colors =
        clr_used != 0 && clr_used < static_cast<uint32_t>(max) ? static_cast<int>(clr_used) : max;
  } else {
    d.colors = static_cast<int>(std::min<uint32_t>(clr_used, 256));
  }
  size_t used_entry = usage == DIB_PAL_COLORS ? 2 : entry_size;
  d.header_bytes = static_cast<size_t>(table - base) + static_cast<size_t>(d.colors) * used_entry;
  if (d.bpp <= 8) {
    for (int i = 0; i < d.colors; ++i) {
      if (usage == DIB_PAL_COLORS) {
        uint16_t index = read16(table + 2 * i);
        // A missing palette or an index beyond it leaves the entry as the reset above left it.
        if (palette && index < palette->entries.size()) {
          const auto& e = palette->entries[index];
          d.table[i] = (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
        }
      } else {
        const uint8_t* e = table + entry_size * static_cast<size_t>(i);
        d.table[i] = (uint32_t{e[2]} << 16) | (uint32_t{e[1]} << 8) | e[0];
      }
    }
  }
  return true;
}

}  // namespace w32::gdi
