/*
 * Drawing a packed DIB into a device context, unscaled or stretched.
 */
#include "dib_layout.h"
#include "lumora/image/dib.h"

int DrawDib(HDC dc, const RECT& dest, HGLOBAL dib, const RECT& source, HPALETTE palette) {
  if (!dib) return 0;
  auto* header = static_cast<BYTE*>(GlobalLock(dib));
  if (!header) return 0;
  // The source-row rule below assumes bottom-up rows; top-down pictures are refused by their
  // owners before they are drawn, and are not drawn here either.
  const LONG height = GetDibHeight(header);
  if (!lumora::image::dib_layout_fits(header, GlobalSize(dib)) || GetDibWidth(header) < 0 ||
      height < 0) {
    GlobalUnlock(dib);
    return 0;
  }
  const BYTE* pixels = GetDibPixels(header);
  const auto* info = reinterpret_cast<const BITMAPINFO*>(header);

  HPALETTE previous = palette ? SelectPalette(dc, palette, TRUE) : nullptr;
  SetStretchBltMode(dc, COLORONCOLOR);
  const int dest_width = dest.right - dest.left, dest_height = dest.bottom - dest.top;
  const int source_width = source.right - source.left;
  const int source_height = source.bottom - source.top;
  // The source rectangle counts rows from the top of the picture; both drawing calls count a
  // bottom-up picture's source y from its bottom row, the first one in memory.
  const int source_y = height - source.bottom;
  int result;
  if (dest_width == source_width && dest_height == source_height) {
    result = SetDIBitsToDevice(dc, dest.left, dest.top, dest_width, dest_height, source.left,
                               source_y, 0, height, pixels, info, DIB_RGB_COLORS);
  } else {
    result = StretchDIBits(dc, dest.left, dest.top, dest_width, dest_height, source.left, source_y,
                           source_width, source_height, pixels, info, DIB_RGB_COLORS, SRCCOPY);
  }
  GlobalUnlock(dib);
  if (previous) SelectPalette(dc, previous, TRUE);
  return result;
}
