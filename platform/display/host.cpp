/*
 * Choosing the host that shows the machine's windows: the desktop host (each window a window
 * of the real desktop) when a display is there, the SDL host (the whole virtual desktop in one
 * window) when asked for, headless otherwise. A display asked for by name that cannot be
 * opened is an error the user sees, never a silent headless run.
 */
#include <cstdlib>
#include <mutex>

#include "display/sdl/sdl_library.h"
#include "w32/display.h"
#include "w32/machine.h"

namespace w32::display {

void stop_sdl_host();
void stop_desktop_host();
bool desktop_display_lost();

namespace {

bool display_available() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

std::string requested() {
  std::string kind = w32::machine::setting("machine", "display", "auto");
  for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (kind == "headless" || kind == "sdl" || kind == "desktop" || kind == "auto") return kind;
  w32::machine::report_setting("display", kind, "auto", "is not desktop, sdl, headless or auto");
  return "auto";
}

std::string where() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if (x && *x) return std::string("the X display ") + x;
  if (wl && *wl) return std::string("the Wayland display ") + wl;
  return "a display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

}  // namespace

std::string host_kind() {
  std::string kind = requested();
  if (kind != "auto") return kind;
  return display_available() ? "desktop" : "headless";
}

bool start_host() {
  static std::once_flag once;
  static bool ok = true;
  std::call_once(once, [] {
    const std::string asked = requested();
    const std::string kind = host_kind();
    if (kind == "headless") return;
    std::string error;
    bool started = kind == "sdl" ? start_sdl_host(&error) : start_desktop_host(&error);
    if (started) return;
    if (asked == "auto") {
      w32::machine::report("cannot open " + where() + ": " + error +
                           "; running without windows (W32_DISPLAY=headless)");
      return;
    }
    w32::machine::report("cannot open " + where() + " for W32_DISPLAY=" + kind + ": " + error);
    ok = false;
  });
  return ok;
}

void stop_host() {
  stop_desktop_host();
  stop_sdl_host();
  // The program ended its session because its display went away: that is a failure.
  if (desktop_display_lost()) std::exit(1);
}

bool sdl_loaded() {
  return sdl::loaded();
}

}  // namespace w32::display
