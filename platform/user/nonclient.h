/*
 * What the default window procedure does with the non-client messages: the client area inside
 * the frame (create_destroy.cpp, beside the client area's recalculation), and hit testing,
 * painting, the background and the mouse on the frame (nonclient.cpp).
 */
#ifndef W32_USER_NONCLIENT_H
#define W32_USER_NONCLIENT_H

#include "w32/user.h"

namespace w32::user {

// WM_NCCALCSIZE: the client area is the window's rectangle less its frame, caption and bars.
LRESULT default_nccalcsize(HWND hwnd, LPARAM lp);
// WM_NCHITTEST for a point on the screen.
LRESULT default_nchittest(HWND hwnd, POINT screen_pt);
void default_ncpaint(HWND hwnd);
// WM_ERASEBKGND with the class background.
BOOL default_erase_background(HWND hwnd, HDC dc);
// The non-client mouse messages; false when the message is not one of the frame's.
bool default_nc_mouse(HWND hwnd, UINT msg, WPARAM hit, LPARAM lp, LRESULT* result);

}  // namespace w32::user

#endif
