/*
 * Fuzz target: a BMP file of any bytes through LoadDibFromBmpFile, then everything a viewer does
 * with what it returns: read the header, build the palette, touch every byte of the colour
 * table and of the pixel rows the header describes, and draw it unscaled, in part and stretched.
 * AddressSanitizer reports any of these that reach outside the block.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <w32/gdi.h>
#include <w32/kernel.h>

#include "fuzz_machine.h"
#include "lumora/image/dib.h"

namespace {

// A 64 x 64 32-bit memory DC that every input draws into.
HDC canvas() {
  static HDC dc = [] {
    HDC d = CreateCompatibleDC(nullptr);
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 64;
    bmi.bmiHeader.biHeight = -64;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    SelectObject(d, CreateDIBSection(d, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
    return d;
  }();
  return dc;
}

// Reads what the header says is there; the sum keeps the reads from being optimised away.
volatile unsigned g_sink;

void touch_described_bytes(const BYTE* header) {
  DWORD size;
  std::memcpy(&size, header, sizeof size);
  WORD bits;
  std::memcpy(&bits, header + (size == 40 ? 14 : 10), sizeof bits);
  const BYTE* table = header + size;
  const BYTE* rows = GetDibPixels(header);
  const long long width = std::llabs(GetDibWidth(header));
  const long long height = std::llabs(GetDibHeight(header));
  const size_t stride = static_cast<size_t>((width * bits + 31) / 32 * 4);
  unsigned sum = 0;
  for (const BYTE* p = table; p < rows; ++p) sum += *p;
  for (size_t i = 0; i < stride * static_cast<size_t>(height); ++i) sum += rows[i];
  g_sink = sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::open_fuzz_machine();
  const std::string path = fuzz::write_input("in.bmp", data, size);
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) std::abort();
  HGLOBAL dib = LoadDibFromBmpFile(file);
  CloseHandle(file);
  if (!dib) return 0;

  auto* header = static_cast<const BYTE*>(GlobalLock(dib));
  touch_described_bytes(header);
  const LONG width = GetDibWidth(header);
  const LONG height = GetDibHeight(header);
  GlobalUnlock(dib);

  HPALETTE palette = nullptr;
  MakeDibPalette(dib, &palette);
  const RECT whole{0, 0, width, height};
  DrawDib(canvas(), whole, dib, whole, palette);
  const RECT part{width / 4, height / 4, width / 2 + 1, height / 2 + 1};
  const RECT part_at{3, 5, 3 + (part.right - part.left), 5 + (part.bottom - part.top)};
  DrawDib(canvas(), part_at, dib, part, palette);
  // A width that claims more than half the coordinate range (with no rows) cannot be doubled.
  if (width > -0x40000000 && width < 0x40000000) {
    const RECT doubled{0, 0, 2 * width, height};
    DrawDib(canvas(), doubled, dib, whole, palette);
  }
  if (palette) DeleteObject(palette);
  GlobalFree(dib);
  return 0;
}
