/*
 * What the rest of the window manager uses of painting: a window's pixels, and WM_PAINT as the
 * message queues hand it out; see paint.cpp.
 */
#ifndef W32_USER_PAINT_INTERNAL_H
#define W32_USER_PAINT_INTERNAL_H

#include <memory>

#include "w32/user.h"

namespace w32::gdi {
struct Surface;
}

namespace w32::user {

struct Window;

// The surface of a window's pixels, made at its current size, or null for no window.
std::shared_ptr<gdi::Surface> window_surface(HWND hwnd);
// The same for a window whose lock the caller holds.
std::shared_ptr<gdi::Surface> window_surface(Window& w);
// The thread's next window (of `filter` and its children when not null) that needs WM_PAINT.
bool take_paint(DWORD thread, HWND filter, MSG* out);
// After WM_PAINT was dispatched: what the procedure left unpainted counts as painted. False
// when the window is gone.
bool finish_paint_dispatch(HWND hwnd);

}  // namespace w32::user

#endif
