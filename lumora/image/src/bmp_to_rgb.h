/*
 * Turning a BMP's bottom-up rows into the top-down red, green, blue buffer the JPEG encoder
 * takes. This runs over every pixel of every saved picture, so each bit count has its own plain
 * loop.
 */
#ifndef LUMORA_IMAGE_BMP_TO_RGB_H
#define LUMORA_IMAGE_BMP_TO_RGB_H

#include <cstddef>

#include <w32/types.h>

namespace lumora::image {

// Source row r (0 = the bottom row) becomes destination row height - 1 - r, width x 3 bytes with
// no padding. 24 bits: blue, green, red become red, green, blue. 16 bits: the little-endian
// value v gives ((v >> 10) & 31) x 8, ((v >> 5) & 31) x 8, (v & 31) x 8; bit 15 is ignored.
// Other bit counts are not converted (false).
bool bmp_rows_to_rgb(const BYTE* rows, size_t stride, int width, int height, int bits, BYTE* rgb);

}  // namespace lumora::image

#endif
