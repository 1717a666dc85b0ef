/*
 * What the other modules of the platform may use of GDI, and all they include of it: the
 * surfaces windows and bitmaps draw on, the icons, the fonts, and where the screen's mode
 * comes from.
 */
#ifndef W32_GDI_INTERNAL_H
#define W32_GDI_INTERNAL_H

#include "gdi/fonts.h"
#include "gdi/icons.h"
#include "gdi/surface.h"

// For the display module, which owns the screen's mode.
namespace w32::gdi {

// The screen's current width, height and bits per pixel, as a screen DC reports them
// (GetDeviceCaps). Set at library start; until then the machine's default screen, 1024 x 768
// in 32 bits. Each function takes the display's own lock, never GDI's.
void set_screen_source(int (*width)(), int (*height)(), int (*bits)());

}  // namespace w32::gdi

#endif
