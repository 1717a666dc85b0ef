/*
 * The desktop host: the machine's windows as windows of the real desktop (see mirrors.h), with
 * the real desktop's mouse and keyboard fed back as the platform's input.
 *
 * It runs in the hosts' shared loop (display_host.h), waiting in SDL's event wait; at the
 * display's refresh rate it follows the windows and presents what their painting changed.
 * Nothing is composed or uploaded when nothing changed, and a window is uploaded only where it
 * changed.
 */
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "display/desktop/mirrors.h"
#include "display/desktop/x_desktop.h"
#include "display/display_host.h"
#include "display/sdl/sdl_input.h"
#include "display/sdl/sdl_library.h"
#include "user/internal.h"
#include "w32/display.h"
#include "w32/machine.h"
#include "w32/user.h"

namespace w32::display {
namespace {

HostThread g_host;

// Where a press began: while a button is held the pointer is read on the real screen, so a
// window the platform moves under it (a caption drag) does not change what the pointer means.
struct Press {
  int buttons = 0;
  POINT offset{0, 0};  // virtual = real screen / scale - offset
};

// The desktop's scale of every window: machine.ini's `scale` over GDK_SCALE over Xft.dpi.
int desktop_scale(desktop::XDesktop* x) {
  auto whole = [](const std::string& v) {
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    return !v.empty() && end && *end == 0 && n >= 1 && n <= 8 ? static_cast<int>(n) : 0;
  };
  const std::string set = w32::machine::setting("machine", "scale", "");
  if (!set.empty()) {
    if (int n = whole(set)) return n;
    w32::machine::report_setting("scale", set, "the desktop's", "is not a whole number 1 to 8");
  }
  if (const char* gdk = std::getenv("GDK_SCALE"))
    if (int n = whole(gdk)) return n;
  const int dpi = x ? x->resource_scale() : 0;
  return dpi > 0 ? std::min(dpi, 8) : 1;
}

class DesktopHost final : public Host {
 public:
  static std::unique_ptr<Host> make() { return std::make_unique<DesktopHost>(); }

  static void wake() {
    // Called from the program's threads as they paint: once the X server is gone the host
    // thread sits in Xlib's handler, maybe holding SDL's locks, and nothing may wait on them.
    if (!desktop::x_server_lost()) sdl::wake_host();
  }

  bool open(Opened* opened, std::string* error) override {
    const sdl::Library* lib = sdl::library(error);
    if (!lib || !sdl::init_video(*lib, error)) return false;
    sdl_ = lib;
    const sdl::Library& sdl = *lib;
    SDL_Rect monitor{0, 0, 0, 0};
    SDL_DisplayMode dm{};
    if (sdl.SDL_GetDisplayBounds(0, &monitor) != 0 || monitor.w <= 0 || monitor.h <= 0) {
      if (error) *error = sdl.SDL_GetError();
      sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return false;
    }
    const int refresh =
        sdl.SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.refresh_rate > 0 ? dm.refresh_rate : 60;
    // A window that is never shown gives the X desktop's connection, for what SDL leaves out.
    probe_ = sdl.SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    x_ = desktop::XDesktop::of(probe_);
    if (x_) x_->handle_errors();
    const int scale = desktop_scale(x_.get());
    // The virtual screen is the monitor (in the platform's 96 dpi pixels): windows are where
    // the program puts them.
    opened->width = monitor.w / scale;
    opened->height = monitor.h / scale;
    opened->damage = true;
    opened->frame_ms = 1000 / std::max(1, refresh);
    sdl.SDL_StartTextInput();
    mirrors_ = std::make_unique<desktop::Mirrors>(sdl, monitor, x_.get(), scale);
    return true;
  }

  void close() override {
    if (captured_) sdl_->SDL_CaptureMouse(SDL_FALSE);
    mirrors_.reset();
    x_.reset();
    if (probe_) sdl_->SDL_DestroyWindow(probe_);
    sdl_->SDL_StopTextInput();
    sdl_->SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool pump(int timeout_ms) override {
    SDL_Event e;
    bool any = false;
    if (sdl_->SDL_WaitEventTimeout(&e, timeout_ms)) {
      any = true;
      handle(e);
      while (sdl_->SDL_PollEvent(&e)) handle(e);
    }
    follow_capture();
    return any;
  }

  bool changed() override { return windows_changed(); }

  bool present() override {
    mirrors_->sync();
    windows_changed();
    mirrors_->present();
    // While the platform follows a window manager's move, its windows are looked at again.
    return mirrors_->settling();
  }

 private:
  // A cheap fingerprint of the top-level windows' places, visibility and stacking.
  bool windows_changed() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(static_cast<uint64_t>(screen_width()) << 32 | static_cast<uint32_t>(screen_height()));
    for (HWND t = GetTopWindow(nullptr); t; t = GetWindow(t, GW_HWNDNEXT)) {
      RECT r;
      GetWindowRect(t, &r);
      mix(reinterpret_cast<uintptr_t>(t));
      mix(IsWindowVisible(t) | (IsIconic(t) << 1));
      mix(static_cast<uint64_t>(r.left) << 32 | static_cast<uint32_t>(r.top));
      mix(static_cast<uint64_t>(r.right) << 32 | static_cast<uint32_t>(r.bottom));
    }
    if (h == fingerprint_) return false;
    fingerprint_ = h;
    return true;
  }

  // The platform's mouse capture (a menu, a drag) reaches beyond our windows.
  void follow_capture() {
    const bool want = GetCapture() != nullptr;
    if (want == captured_) return;
    if (sdl_->SDL_CaptureMouse(want ? SDL_TRUE : SDL_FALSE) == 0 || !want) captured_ = want;
  }

  POINT pointer(const desktop::Mirror& m, int x, int y) {
    if (press_.buttons > 0 && !m.full_screen) {
      int gx = 0, gy = 0;
      sdl_->SDL_GetGlobalMouseState(&gx, &gy);
      const int k = mirrors_->scale();
      return POINT{gx / k - press_.offset.x, gy / k - press_.offset.y};
    }
    return mirrors_->to_virtual(m, x, y);
  }

  void handle(const SDL_Event& e) {
    if (sdl::hand_on_keys(e)) return;
    switch (e.type) {
      case SDL_MOUSEMOTION:
        if (desktop::Mirror* m = mirrors_->by_id(e.motion.windowID)) {
          POINT p = pointer(*m, e.motion.x, e.motion.y);
          mouse_move(p.x, p.y);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        desktop::Mirror* m = mirrors_->by_id(e.button.windowID);
        POINT p = m ? pointer(*m, e.button.x, e.button.y) : POINT{0, 0};
        // A release counts even when its window is gone (a close box closes on the release).
        if (!down && press_.buttons > 0) --press_.buttons;
        if (!m) break;
        if (down && press_.buttons++ == 0) {
          // Where the real window lies against the platform window, whatever the pointer has
          // done since the press.
          int wx = 0, wy = 0;
          sdl_->SDL_GetWindowPosition(m->window, &wx, &wy);
          const int k = mirrors_->scale();
          press_.offset =
              m->full_screen ? POINT{0, 0} : POINT{wx / k - m->rect.left, wy / k - m->rect.top};
        }
        mouse_button(p.x, p.y, sdl::button_of(e.button.button), down);
        break;
      }
      case SDL_MOUSEWHEEL:
        if (desktop::Mirror* m = mirrors_->by_id(e.wheel.windowID)) {
          POINT p = mirrors_->to_virtual(*m, e.wheel.mouseX, e.wheel.mouseY);
          const int notches = sdl::wheel_notches(e.wheel);
          if (notches) mouse_wheel(p.x, p.y, notches);
        }
        break;
      case SDL_WINDOWEVENT:
        window_event(e.window);
        break;
    }
  }

  void window_event(const SDL_WindowEvent& w) {
    desktop::Mirror* m = mirrors_->by_id(w.windowID);
    if (!m) return;
    switch (w.event) {
      case SDL_WINDOWEVENT_EXPOSED:
        mirrors_->expose(w.windowID);
        break;
      case SDL_WINDOWEVENT_MOVED:
        mirrors_->moved(w.windowID, w.data1, w.data2);
        break;
      case SDL_WINDOWEVENT_CLOSE:
        // The window manager's close (a taskbar, Alt+F4) is the platform's close box; on the
        // view of a switched screen, the close box of the window that fills it.
        if (HWND h = m->hwnd ? m->hwnd : GetActiveWindow()) {
          w32::user::HostInput in;
          in.kind = w32::user::HostInput::Kind::Close;
          in.hwnd = h;
          w32::user::host_input(in);
        }
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        mirrors_->focused(w.windowID);
        break;
    }
  }

  const sdl::Library* sdl_ = nullptr;
  SDL_Window* probe_ = nullptr;
  std::unique_ptr<desktop::XDesktop> x_;
  std::unique_ptr<desktop::Mirrors> mirrors_;
  uint64_t fingerprint_ = 0;
  bool captured_ = false;
  Press press_;
};

}  // namespace

const HostKind kDesktopHost{
    "desktop",
    [](std::string* error) { return g_host.start(DesktopHost::make, DesktopHost::wake, error); },
    [] {
      // A host that lost its X server is held in Xlib's handler until the process ends.
      if (!desktop::x_server_lost()) g_host.stop();
    },
    desktop::x_server_lost,
};

}  // namespace w32::display
