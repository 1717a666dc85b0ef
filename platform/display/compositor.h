/*
 * What the hosts compose from: a scene the window manager handed over (user::shown_windows),
 * so that a host taking one scene per present composes all of a window's changed areas from it.
 */
#ifndef W32_DISPLAY_COMPOSITOR_H
#define W32_DISPLAY_COMPOSITOR_H

#include <vector>

#include "user/internal.h"
#include "w32/display.h"

namespace w32::display {

using Scene = std::vector<w32::user::ShownWindow>;

// Pixels of a host's own (0x00RRGGBB, stride in pixels), such as a real window's surface, that
// a window is composed straight into, saving a copy per frame.
struct PixelTarget {
  uint32_t* pixels;
  int width, height;
  size_t stride;
};

// One window with its children (the scene of shown_windows(hwnd)) at its own size; an empty
// scene leaves out empty.
void compose_window(const Scene& scene, gdi::Surface& out);
// Redraws only the areas (window coordinates) of the window's picture in out, which must
// already have the window's size; false when it has not or the scene is empty.
bool compose_window_areas(const Scene& scene, const PixelTarget& out, const RECT* areas,
                          size_t count);
bool compose_window_areas(const Scene& scene, gdi::Surface& out, const RECT* areas, size_t count);

}  // namespace w32::display

#endif
