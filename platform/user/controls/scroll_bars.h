/*
 * Scroll bars: the state behind SetScrollInfo and friends for the bars of a window's frame
 * (WS_VSCROLL, WS_HSCROLL) and for the scroll bar control, their classic painting, and the
 * mouse tracking that turns clicks and drags into WM_VSCROLL / WM_HSCROLL.
 *
 * The standard controls with scroll bars (multi-line edits, list boxes) call the frame
 * functions from their non-client messages.
 */
#ifndef W32_USER_CONTROLS_SCROLL_BARS_H
#define W32_USER_CONTROLS_SCROLL_BARS_H

#include "w32/user.h"

namespace w32::controls {

// Paints the window's frame scroll bars (after the frame itself was painted).
void paint_frame_scroll_bars(HWND hwnd);
// HTVSCROLL / HTHSCROLL when the screen point lies on a frame scroll bar, else `otherwise`.
LRESULT hit_test_scroll_bars(HWND hwnd, POINT screen, LRESULT otherwise);
// WM_NCLBUTTONDOWN on a frame scroll bar: tracks the mouse until the button is released.
void track_frame_scroll_bar(HWND hwnd, WPARAM hit, POINT screen);
// The window goes away: forget its bars.
void forget_scroll_bars(HWND hwnd);
// Registers the scroll bar control class.
void register_scroll_bar_class();

}  // namespace w32::controls

#endif
