/*
 * Logical palettes. The display here is a true-colour device, so a palette never changes how
 * RGB colours draw; it matters for PALETTEINDEX colours, DIB_PAL_COLORS colour tables and the
 * counts that programs read back (realising a palette maps every one of its entries).
 */
#include <algorithm>

#include "gdi/dc.h"
#include "w32/kernel.h"

using namespace w32::gdi;

W32_API HPALETTE CreatePalette(const LOGPALETTE* plpal) {
  if (!plpal || plpal->palVersion != 0x300 || plpal->palNumEntries == 0) return nullptr;
  auto p = std::make_shared<Palette>();
  p->entries.assign(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
  return reinterpret_cast<HPALETTE>(add_object(p));
}

W32_API HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL) {
  // Foreground or background makes no difference on a true-colour display.
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  auto pal = find_as<Palette>(hPal);
  if (!dc || !pal) return nullptr;
  retain_selected(pal);
  auto old = dc->state.palette;
  dc->state.palette = pal;
  release_selected(old);
  return old ? reinterpret_cast<HPALETTE>(old->handle) : nullptr;
}

W32_API UINT RealizePalette(HDC hdc) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  if (!dc) return GDI_ERROR;
  const auto& pal = dc->state.palette;
  // The default palette's colours are always there: realising it maps nothing new.
  if (!pal || pal->stock) return 0;
  return static_cast<UINT>(pal->entries.size());
}

W32_API UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries,
                               LPPALETTEENTRY pPalEntries) {
  Lock lock(gdi_mutex());
  auto pal = find_as<Palette>(hpal);
  if (!pal) return 0;
  UINT n = static_cast<UINT>(pal->entries.size());
  if (!pPalEntries) return n;
  if (iStart >= n) return 0;
  UINT count = std::min(cEntries, n - iStart);
  std::copy_n(pal->entries.begin() + iStart, count, pPalEntries);
  return count;
}

W32_API UINT SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries,
                               const PALETTEENTRY* pPalEntries) {
  Lock lock(gdi_mutex());
  auto pal = find_as<Palette>(hpal);
  if (!pal || !pPalEntries || pal->stock) return 0;
  UINT n = static_cast<UINT>(pal->entries.size());
  if (iStart >= n) return 0;
  UINT count = std::min(cEntries, n - iStart);
  std::copy_n(pPalEntries, count, pal->entries.begin() + iStart);
  return count;
}

W32_API UINT GetNearestPaletteIndex(HPALETTE h, COLORREF color) {
  Lock lock(gdi_mutex());
  auto pal = find_as<Palette>(h);
  if (!pal) return CLR_INVALID;
  int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  UINT best = 0;
  int best_dist = 1 << 30;
  for (size_t i = 0; i < pal->entries.size(); ++i) {
    const auto& e = pal->entries[i];
    int dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
    int dist = dr * dr + dg * dg + db * db;
    if (dist < best_dist) {
      best_dist = dist;
      best = static_cast<UINT>(i);
    }
  }
  return best;
}

W32_API COLORREF GetNearestColor(HDC hdc, COLORREF color) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  if (!dc) return CLR_INVALID;
  uint32_t p = colorref_to_pixel(color, dc->state.palette.get());
  return pixel_to_colorref(dc->mono() ? mono_of(p) : p);
}

W32_API UINT GetSystemPaletteEntries(HDC, UINT, UINT, LPPALETTEENTRY) {
  return 0;  // a true-colour display has no system palette
}
