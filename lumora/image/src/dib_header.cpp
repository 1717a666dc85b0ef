/*
 * The header readers of the packed DIB. The first 32-bit field tells the two header forms
 * apart: exactly 40 is the Windows form, anything else is read as the 12-byte core form.
 */
#include <cstring>

#include "lumora/image/dib.h"

namespace {

constexpr DWORD kWindowsHeader = sizeof(BITMAPINFOHEADER);

DWORD header_size(const void* header) {
  DWORD size;
  std::memcpy(&size, header, sizeof size);
  return size;
}

bool windows_form(const void* header) {
  return header_size(header) == kWindowsHeader;
}

// Fields are copied out rather than read through a cast: a block's header need not be aligned
// for its type (the core form's table and the rows follow at any offset).
BITMAPINFOHEADER windows_header(const void* header) {
  BITMAPINFOHEADER h;
  std::memcpy(&h, header, sizeof h);
  return h;
}

BITMAPCOREHEADER core_header(const void* header) {
  BITMAPCOREHEADER h;
  std::memcpy(&h, header, sizeof h);
  return h;
}

WORD count_for_bits(WORD bits) {
  switch (bits) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

}  // namespace

LONG GetDibWidth(const void* header) {
  return windows_form(header) ? windows_header(header).biWidth : core_header(header).bcWidth;
}

LONG GetDibHeight(const void* header) {
  return windows_form(header) ? windows_header(header).biHeight : core_header(header).bcHeight;
}

WORD GetDibColorCount(const void* header) {
  if (windows_form(header)) {
    BITMAPINFOHEADER h = windows_header(header);
    return h.biClrUsed != 0 ? static_cast<WORD>(h.biClrUsed) : count_for_bits(h.biBitCount);
  }
  return count_for_bits(core_header(header).bcBitCount);
}

WORD GetDibColorTableSize(const void* header) {
  const unsigned entry = windows_form(header) ? sizeof(RGBQUAD) : sizeof(RGBTRIPLE);
  return static_cast<WORD>(GetDibColorCount(header) * entry);
}

BYTE* GetDibPixels(void* header) {
  return static_cast<BYTE*>(header) + header_size(header) + GetDibColorTableSize(header);
}

const BYTE* GetDibPixels(const void* header) {
  return GetDibPixels(const_cast<void*>(header));
}
