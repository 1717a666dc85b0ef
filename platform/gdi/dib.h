/*
 * Device-independent bitmaps: reading a BITMAPINFO (the 40-byte and later headers and the
 * 12-byte core header, colour tables by RGB or by palette index, bit fields) and converting
 * rows between the DIB's pixel format and the 32-bit surfaces.
 *
 * These conversions are on the live-video path (a 640 x 480 picture 30 times a second), so
 * the format is decided once per call and the inner loops carry no per-pixel branches.
 */
#ifndef W32_GDI_DIB_H
#define W32_GDI_DIB_H

#include <cstddef>
#include <cstdint>

#include "gdi/objects.h"

namespace w32::gdi {

enum class DibFormat { Pal1, Pal4, Pal8, Rgb555, Rgb565, Bits16, Rgb24, Rgb32, Bits32 };

struct DibInfo {
  int width = 0;
  int height = 0;  // always positive
  bool top_down = false;
  int bpp = 0;
  DibFormat format = DibFormat::Rgb24;
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue (16 and 32 bits)
  int mask_shift[3] = {0, 0, 0};  // right shift bringing a component's top bit to bit 7
  int mask_bits[3] = {0, 0, 0};
  int colors = 0;            // colour-table entries present
  uint32_t table[256] = {};  // 0x00RRGGBB
  size_t stride = 0;         // bytes per row, padded to 4
  size_t header_bytes = 0;   // header, masks and colour table: where a packed DIB's rows start
  bool core = false;
};

// Parses a BITMAPINFO as the platform reads it. DIB_PAL_COLORS tables index `palette`.
// False for what the drawing calls refuse (bad sizes, bit counts, compressed pictures).
bool parse_dib(const BITMAPINFO* bmi, UINT usage, const Palette* palette, DibInfo& out);

// Where the rows of a picture are: scans `first`..`first+count-1` in memory order (bottom-up
// pictures: counted from the bottom) starting at `base`.
struct DibRows {
  const uint8_t* base = nullptr;
  size_t stride = 0;
  int height = 0;
  bool top_down = false;
  int first = 0, count = 0;
  // The row `y` counted from the top of the picture, or null when it is not in the buffer.
  const uint8_t* row(int y) const {
    int scan = top_down ? y : height - 1 - y;
    if (y < 0 || y >= height || scan < first || scan >= first + count) return nullptr;
    return base + static_cast<size_t>(scan - first) * stride;
  }
};

// n pixels from column x0 of a row into dst.
void convert_span(const DibInfo& d, const uint8_t* row, int x0, int n, uint32_t* dst);
// dst[i] = pixel at column cols[i] of a row.
void convert_mapped(const DibInfo& d, const uint8_t* row, const int* cols, int n, uint32_t* dst);
// n surface pixels into the DIB's format, from column 0 of a row (colour tables by nearest).
void encode_span(const DibInfo& d, const uint32_t* src, int n, uint8_t* row);

}  // namespace w32::gdi

#endif
