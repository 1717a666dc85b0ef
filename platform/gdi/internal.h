/*
 * What the other modules of the platform may use of GDI, and all they include of it: the
 * surfaces windows and bitmaps draw on, the icons, and the fonts.
 */
#ifndef W32_GDI_INTERNAL_H
#define W32_GDI_INTERNAL_H

#include "gdi/fonts.h"
#include "gdi/icons.h"
#include "gdi/surface.h"

// For the display: the screen a display device context reports (GetDeviceCaps), which the
// display installs as the library starts; until then 1024 x 768 in true colour.
namespace w32::gdi {
struct ScreenCaps {
  int (*width)();
  int (*height)();
  int (*bits)();
};
void install_screen_caps(const ScreenCaps& caps);
}  // namespace w32::gdi

#endif
