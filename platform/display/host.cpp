/*
 * Choosing the host that shows the virtual desktop: headless for tests, CI and servers, SDL2
 * when a real display is there.
 */
#include <cstdlib>
#include <mutex>

#include "w32/display.h"
#include "w32/machine.h"

namespace w32::display {

void stop_sdl_host();

std::string host_kind() {
  std::string kind = w32::machine::setting("machine", "display", "auto");
  if (kind == "headless" || kind == "sdl") return kind;
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return ((x && *x) || (wl && *wl)) ? "sdl" : "headless";
}

void start_host() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (host_kind() == "sdl") start_sdl_host();
  });
}

void stop_host() {
  stop_sdl_host();
}

}  // namespace w32::display
