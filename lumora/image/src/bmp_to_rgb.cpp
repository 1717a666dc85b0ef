/*
 * The row conversion of the JPEG converter; see bmp_to_rgb.h.
 */
#include "bmp_to_rgb.h"

#include <cstdint>

namespace lumora::image {

namespace {

// Turns bottom-up 16- or 24-bit rows into a packed, top-down RGB buffer. bmp_rows_to_rgb picks a
// row converter once, then calls it for each row, so no pixel tests the bit count.
void row_from_24(const BYTE* src, int width, BYTE* dst) {
  for (int x = 0; x < width; ++x, src += 3, dst += 3) {
    dst[0] = src[2];
    dst[1] = src[1];
    dst[2] = src[0];
  }
}

void row_from_555(const BYTE* src, int width, BYTE* dst) {
  for (int x = 0; x < width; ++x, src += 2, dst += 3) {
    const unsigned v = src[0] | (unsigned{src[1]} << 8);
    // Full intensity becomes 31 x 8 = 248, not 255; v = 0x7C1F gives 248, 0, 248.
    dst[0] = static_cast<BYTE>(((v >> 10) & 31) << 3);
    dst[1] = static_cast<BYTE>(((v >> 5) & 31) << 3);
    dst[2] = static_cast<BYTE>((v & 31) << 3);
  }
}

}  // namespace

bool bmp_rows_to_rgb(const BYTE* rows, size_t stride, int width, int height, int bits, BYTE* rgb) {
  void (*convert)(const BYTE*, int, BYTE*);
  if (bits == 24)
    convert = row_from_24;
  else if (bits == 16)
    convert = row_from_555;
  else
    return false;
  const size_t out_stride = static_cast<size_t>(width) * 3;
  // With height 3, source row 0 lands in output row 2.
  for (int r = 0; r < height; ++r)
    convert(rows + static_cast<size_t>(r) * stride, width,
            rgb + static_cast<size_t>(height - 1 - r) * out_stride);
  return true;
}

}  // namespace lumora::image
