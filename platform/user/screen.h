/*
 * The screen user's windows are shown on, as the window manager sees it: what it reports
 * there and asks of it, through what the display installed (see install_screen in
 * user/internal.h).
 */
#ifndef W32_USER_SCREEN_H
#define W32_USER_SCREEN_H

#include "w32/types.h"

namespace w32::user::screen {

// Part of a window changed (rect in its window coordinates, null: all of it).
void painted(HWND hwnd, const RECT* rect);
// Something changed whose extent is unknown.
void changed();
// The current display mode's size.
int width();
int height();

}  // namespace w32::user::screen

#endif
