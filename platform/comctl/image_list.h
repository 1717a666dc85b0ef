/*
 * What the other common controls need of image lists beyond the platform's functions: the
 * embossed picture of a disabled button, and drawing any pixel block with transparency.
 */
#ifndef W32_COMCTL_IMAGE_LIST_H
#define W32_COMCTL_IMAGE_LIST_H

#include <cstdint>
#include <vector>

#include "w32/commctrl.h"

namespace w32::comctl {

// Draws image i as a disabled button shows it: its dark parts in the 3-D shadow colour with a
// highlight one pixel below and to the right. False for a bad list or index.
bool draw_image_disabled(HIMAGELIST list, int i, HDC dc, int x, int y);

// Draws a w x h block of 0x00RRGGBB pixels at (x, y); pixels whose `transparent` entry is
// non-zero leave the destination as it was. `transparent` may be empty (all opaque).
bool draw_pixels(HDC dc, int x, int y, int w, int h, const std::vector<uint32_t>& pixels,
                 const std::vector<uint8_t>& transparent);

// The pixels of a bitmap as 0x00RRGGBB, top row first. False for anything not a bitmap.
bool read_bitmap(HBITMAP bitmap, int& width, int& height, std::vector<uint32_t>& pixels);

inline uint32_t pixel_of(COLORREF c) {
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}

}  // namespace w32::comctl

#endif
