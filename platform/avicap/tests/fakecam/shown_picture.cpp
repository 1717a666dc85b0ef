/*
 * Whether a window shows a fake camera's picture; see fake_camera.h.
 */
#include <cstdlib>

#include "fakecam/fake_camera.h"
#include "gdi/internal.h"
#include "w32/display.h"

namespace fakecam {

// Composes the window into a surface and compares its centre pixel with the colour the camera's
// picture has at that point for that size; a surface under 8 pixels either way counts as no
// picture.
bool shows_picture(HWND window) {
  w32::gdi::Surface s;
  w32::display::compose_window(window, s);
  if (s.width < 8 || s.height < 8) return false;
  uint8_t want[3];
  colour_at(s.width / 2, s.height / 2, s.width, s.height, want);
  const uint32_t c = s.at(s.width / 2, s.height / 2);
  const int got[3] = {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)};
  for (int i = 0; i < 3; ++i)
    if (std::abs(got[i] - want[i]) > 24) return false;
  return true;
}

}  // namespace fakecam
