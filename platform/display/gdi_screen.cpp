/*
 * A screen DC reports the display's mode: after a mode switch GetDeviceCaps gives the switched
 * screen's size and depth, as the programs that switched it expect.
 */
#include "gdi/internal.h"
#include "w32/display.h"

namespace {

[[maybe_unused]] const bool g_registered =
    (w32::gdi::set_screen_source(&w32::display::screen_width, &w32::display::screen_height,
                                 &w32::display::screen_bits),
     true);

}  // namespace
