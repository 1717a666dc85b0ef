/*
 * The system colours in the platform's classic ("Windows Standard") scheme, and their
 * brushes, which follow SetSysColors like the platform's do.
 */
#include <array>

#include "gdi/objects.h"
#include "w32/user_draw.h"

using namespace w32::gdi;

namespace {

constexpr int kCount = COLOR_MENUBAR + 1;

std::array<COLORREF, kCount>& colors() {
  static std::array<COLORREF, kCount> c = {
      RGB(192, 192, 192),  // COLOR_SCROLLBAR
      RGB(0, 128, 128),    // COLOR_BACKGROUND
      RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
      RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
      RGB(192, 192, 192),  // COLOR_MENU
      RGB(255, 255, 255),  // COLOR_WINDOW
      RGB(0, 0, 0),        // COLOR_WINDOWFRAME
      RGB(0, 0, 0),        // COLOR_MENUTEXT
      RGB(0, 0, 0),        // COLOR_WINDOWTEXT
      RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
      RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
      RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
      RGB(128, 128, 128),  // COLOR_APPWORKSPACE
      RGB(0, 0, 128),      // COLOR_HIGHLIGHT
      RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
      RGB(192, 192, 192),  // COLOR_BTNFACE
      RGB(128, 128, 128),  // COLOR_BTNSHADOW
      RGB(128, 128, 128),  // COLOR_GRAYTEXT
      RGB(0, 0, 0),        // COLOR_BTNTEXT
      RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
      RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
      RGB(0, 0, 0),        // COLOR_3DDKSHADOW
      RGB(192, 192, 192),  // COLOR_3DLIGHT
      RGB(0, 0, 0),        // COLOR_INFOTEXT
      RGB(255, 255, 225),  // COLOR_INFOBK
      RGB(180, 180, 180),  // 25: no colour of its own
      RGB(0, 0, 255),      // COLOR_HOTLIGHT
      RGB(16, 132, 208),   // COLOR_GRADIENTACTIVECAPTION
      RGB(181, 181, 181),  // COLOR_GRADIENTINACTIVECAPTION
      RGB(0, 0, 128),      // COLOR_MENUHILIGHT
      RGB(192, 192, 192),  // COLOR_MENUBAR
  };
  return c;
}

}  // namespace

W32_API DWORD GetSysColor(int nIndex) {
  if (nIndex < 0 || nIndex >= kCount) return 0;
  Lock lock(gdi_mutex());
  return colors()[static_cast<size_t>(nIndex)];
}

W32_API HBRUSH GetSysColorBrush(int nIndex) {
  if (nIndex < 0 || nIndex >= kCount) return nullptr;
  Lock lock(gdi_mutex());
  static std::array<HBRUSH, kCount> brushes{};
  auto& slot = brushes[static_cast<size_t>(nIndex)];
  if (!slot) {
    auto b = std::make_shared<Brush>();
    b->color = colors()[static_cast<size_t>(nIndex)];
    b->sys_index = nIndex;
    b->stock = true;
    slot = reinterpret_cast<HBRUSH>(add_object(b));
  }
  return slot;
}

W32_API BOOL SetSysColors(int cElements, const INT* lpaElements, const COLORREF* lpaRgbValues) {
  if (cElements < 0 || (cElements > 0 && (!lpaElements || !lpaRgbValues))) return FALSE;
  Lock lock(gdi_mutex());
  for (int i = 0; i < cElements; ++i) {
    int index = lpaElements[i];
    if (index >= 0 && index < kCount) colors()[static_cast<size_t>(index)] = lpaRgbValues[i];
  }
  return TRUE;
}
