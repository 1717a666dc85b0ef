/*
 * What creating a window shares with moving one: the client area worked out again through
 * WM_NCCALCSIZE (create_destroy.cpp) and the messages of a changed position (window_pos.cpp).
 */
#ifndef W32_USER_WINDOW_POS_H
#define W32_USER_WINDOW_POS_H

#include "w32/user.h"

namespace w32::user {

// Recomputes the client area through WM_NCCALCSIZE, so a window may reserve its own frame.
void recalc_client(HWND hwnd);
// WM_WINDOWPOSCHANGED, then WM_MOVE and WM_SIZE as SWP_* `flags` allow.
void window_pos_changed(HWND hwnd, UINT flags);

}  // namespace w32::user

#endif
