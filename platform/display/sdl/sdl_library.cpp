/*
 * Loading SDL2 on first use; see sdl_library.h.
 */
#include "display/sdl/sdl_library.h"

#include <cstdlib>
#include <cstring>

namespace w32::display::sdl {
namespace {

constexpr std::initializer_list<const char*> kSonames = {"libSDL2-2.0.so.0", "libSDL2.so"};

std::string fill(Library& table) {
  kernel::HostLibrary library(kSonames, "SDL2");
  W32_SDL_FUNCTIONS(W32_HOST_RESOLVE)
  return library.error();
}

}  // namespace

const Library* library(std::string* error) {
  return kernel::load_host_table(fill, error);
}

bool loaded() {
  return kernel::host_library_loaded(kSonames);
}

bool init_video(const Library& sdl, std::string* error) {
  // SIGINT and SIGTERM end the machine's session (the platform's handlers), not SDL's loop.
  sdl.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl.SDL_SetHint("SDL_QUIT_ON_LAST_WINDOW_CLOSE", "0");
  // A window surface goes straight to the display (X11: shared memory images); SDL would
  // otherwise route it through a GL renderer, which without a GPU is a rasteriser on the CPU.
  sdl.SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  sdl.SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // A window of ours is a window like any other: no compositor bypass, no screen saver block.
  sdl.SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  sdl.SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  sdl.SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A host shows windows on the user's display, never on a frame buffer console or nowhere;
  // only an explicit SDL_VIDEODRIVER (tests, special set-ups) picks another driver.
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  const bool explicit_driver = chosen && *chosen;
  if (!explicit_driver) {
    // X first where both are there: X11 lets a window be placed where the program puts it.
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    const bool has_x = x && *x, has_wl = wl && *wl;
    sdl.SDL_SetHint(SDL_HINT_VIDEODRIVER, has_x && has_wl ? "x11,wayland"
                                          : has_wl        ? "wayland"
                                                          : "x11");
  }
  if (sdl.SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = sdl.SDL_GetError();
    return false;
  }
  const char* driver = sdl.SDL_GetCurrentVideoDriver();
  if (!explicit_driver &&
      (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0))) {
    if (error)
      *error = std::string("no X11 or Wayland display (SDL chose ") +
               (driver ? driver : "nothing") + ")";
    sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

void wake_host() {
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  if (const Library* l = library()) l->SDL_PushEvent(&e);
}

}  // namespace w32::display::sdl
