/*
 * The logical palette of a picture with a colour table, built through a temporary palette record
 * in movable memory as the platform's palette call expects it.
 */
#include <cstddef>
#include <cstring>

#include "dib_layout.h"
#include "lumora/image/dib.h"

namespace {

constexpr WORD kPaletteVersion = 0x300;
constexpr DWORD kWindowsHeader = sizeof(BITMAPINFOHEADER);

// Copies the colour table into the record's entries: blue, green, red (and a reserved byte in
// the Windows form) become red, green, blue with no flags.
void fill_entries(const BYTE* header, WORD count, PALETTEENTRY* entries) {
  DWORD size;
  std::memcpy(&size, header, sizeof size);
  const size_t step = size == kWindowsHeader ? sizeof(RGBQUAD) : sizeof(RGBTRIPLE);
  const BYTE* entry = header + size;
  for (WORD i = 0; i < count; ++i, entry += step)
    entries[i] = PALETTEENTRY{entry[2], entry[1], entry[0], 0};
}

}  // namespace

BOOL MakeDibPalette(HGLOBAL dib, HPALETTE* palette) {
  if (!dib || !palette) return FALSE;
  auto* header = static_cast<BYTE*>(GlobalLock(dib));
  if (!header) return FALSE;
  const WORD count =
      lumora::image::dib_layout_fits(header, GlobalSize(dib)) ? GetDibColorCount(header) : 0;
  if (count == 0) {
    GlobalUnlock(dib);
    return FALSE;
  }
  HGLOBAL record = GlobalAlloc(GHND, 8 + 4 * static_cast<SIZE_T>(count));
  auto* logical = record ? static_cast<BYTE*>(GlobalLock(record)) : nullptr;
  if (!logical) {
    if (record) GlobalFree(record);
    GlobalUnlock(dib);
    return FALSE;
  }
  auto* lp = reinterpret_cast<LOGPALETTE*>(logical);
  lp->palVersion = kPaletteVersion;
  lp->palNumEntries = count;
  fill_entries(header, count,
               reinterpret_cast<PALETTEENTRY*>(logical + offsetof(LOGPALETTE, palPalEntry)));
  HPALETTE created = CreatePalette(lp);
  if (created) *palette = created;
  GlobalUnlock(record);
  GlobalFree(record);
  GlobalUnlock(dib);
  return created != nullptr;
}
