/*
 * The headless host (tests, CI, servers): the windows are shown nowhere, and any window or the
 * whole desktop is pictured on request, as a PNG file.
 */
#include "display/display_host.h"
#include "gdi/internal.h"
#include "w32/display.h"

namespace w32::display {
namespace {

bool nothing_to_open(std::string*) {
  return true;
}
void nothing_to_stop() {}
bool never_lost() {
  return false;
}

}  // namespace

const HostKind kHeadlessHost{"headless", nothing_to_open, nothing_to_stop, never_lost};

bool save_desktop_png(const std::filesystem::path& file) {
  gdi::Surface s;
  compose_desktop(s);
  return gdi::write_png(s, file);
}

bool save_window_png(HWND hwnd, const std::filesystem::path& file) {
  gdi::Surface s;
  compose_window(hwnd, s);
  return s.width > 0 && gdi::write_png(s, file);
}

}  // namespace w32::display
