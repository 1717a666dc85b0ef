/*
 * What the other modules of the platform may use of GDI, and all they include of it: the
 * surfaces windows and bitmaps draw on, the icons, and the fonts.
 */
#ifndef W32_GDI_INTERNAL_H
#define W32_GDI_INTERNAL_H

#include "gdi/fonts.h"
#include "gdi/icons.h"
#include "gdi/surface.h"

#endif
