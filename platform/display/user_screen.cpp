/*
 * The window manager reports its painting to the display and asks it the display mode's size,
 * from the moment the library is loaded: a window painted before any host starts is still news
 * to one, and GetSystemMetrics gives the switched screen's size after a mode switch.
 */
#include "display/changes.h"
#include "user/internal.h"
#include "w32/display.h"

namespace {

[[maybe_unused]] const bool g_registered = [] {
  w32::user::install_screen(w32::user::Screen{
      [](HWND hwnd, const RECT* rect) { w32::display::mark_dirty(hwnd, rect); },
      [] { w32::display::mark_dirty(); },
      &w32::display::screen_width,
      &w32::display::screen_height,
  });
  return true;
}();

}  // namespace
