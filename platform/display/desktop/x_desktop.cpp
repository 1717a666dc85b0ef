/*
 * The X desktop beside SDL; see x_desktop.h.
 */
#include "display/desktop/x_desktop.h"

// clang-format off
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "w32/machine.h"
#include "w32/session.h"

namespace w32::display::desktop {

#define W32_X_FUNCTIONS(X)  \
  X(XInternAtom)            \
  X(XSendEvent)             \
  X(XFlush)                 \
  X(XGetWindowProperty)     \
  X(XFree)                  \
  X(XSetErrorHandler)       \
  X(XSetIOErrorHandler)     \
  X(XSetInputFocus)         \
  X(XRaiseWindow)           \
  X(XGetWMNormalHints)      \
  X(XSetWMNormalHints)      \
  X(XAllocSizeHints)        \
  X(XResourceManagerString) \
  X(XDefaultRootWindow)     \
  X(XDisplayString)

struct XDesktop::Lib {
  W32_X_FUNCTIONS(W32_HOST_FUNCTION)
  W32_HOST_FUNCTION(SDL_GetWindowWMInfo)
};

namespace {

std::string fill(XDesktop::Lib& table) {
  {
    // SDL's window information needs its X headers, which the rest of the host keeps out.
    kernel::HostLibrary library({"libSDL2-2.0.so.0", "libSDL2.so"}, "SDL2");
    W32_HOST_RESOLVE(SDL_GetWindowWMInfo)
    if (!library.ok()) return library.error();
  }
  kernel::HostLibrary library({"libX11.so.6", "libX11.so"}, "Xlib");
  W32_X_FUNCTIONS(W32_HOST_RESOLVE)
  return library.error();
}

const XDesktop::Lib* xlib() {
  return kernel::load_host_table(fill, nullptr);
}

Display* dpy(void* d) {
  return static_cast<Display*>(d);
}

std::atomic<bool> g_lost{false};
std::string g_display_name;

bool tracing() {
  const char* v = std::getenv("W32_TRACE");
  return v && *v;
}

int on_protocol_error(Display*, XErrorEvent* e) {
  // An error of ours (a window gone between our look and our request) is survived: the
  // program's windows and files matter more than one request of the host's.
  if (tracing())
    w32::machine::report("X error " + std::to_string(e->error_code) + " (request " +
                         std::to_string(e->request_code) + ") survived");
  return 0;
}

int on_server_lost(Display*) {
  if (g_lost.exchange(true)) {
    for (;;) pause();
  }
  w32::machine::report("the X display " + g_display_name +
                       " was lost: the program ends its session and exits");
  // The end of the last resort is armed first, on a thread of its own: ending the session may
  // wait on a thread that waits on this one, which Xlib holds here.
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::seconds(20));
    w32::machine::report("the session did not end after the X display was lost");
    _exit(1);
  }).detach();
  // The windows close on their own threads, as for a signal; the program's main then ends the
  // process (display::stop_host). The session is ended from a thread of its own, holding
  // nothing: this one is inside Xlib (and SDL) and must not get control back, or Xlib exits.
  std::thread([] {
    if (!w32::session::end_as_signal_does()) std::exit(1);
  }).detach();
  for (;;) pause();
}

}  // namespace

bool x_server_lost() {
  return g_lost.load();
}

std::unique_ptr<XDesktop> XDesktop::of(SDL_Window* window) {
  const Lib* x = xlib();
  if (!window || !x) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!x->SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return std::unique_ptr<XDesktop>(new XDesktop(*x, info.info.x11.display));
}

XDesktop::~XDesktop() = default;

unsigned long XDesktop::window_of(SDL_Window* window) const {
  if (!window) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!x_.SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

unsigned long XDesktop::atom(const char* name) {
  return x_.XInternAtom(dpy(display_), name, False);
}

bool XDesktop::cardinals(unsigned long window, const char* property, unsigned long* out, size_t n) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (x_.XGetWindowProperty(dpy(display_), window, atom(property), 0, static_cast<long>(n), False,
                            AnyPropertyType, &type, &format, &count, &after, &data) != Success ||
      !data) {
    return false;
  }
  const bool ok = format == 32 && count >= n;
  if (ok) {
    // Xlib hands 32-bit items back as longs.
    const long* items = reinterpret_cast<const long*>(data);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned long>(items[i]);
  }
  x_.XFree(data);
  return ok;
}

bool XDesktop::managed() {
  // A window manager may come or go while we run: looked at again now and then.
  const auto now =
      static_cast<unsigned long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
  if (managed_ >= 0 && now - managed_checked_ < 2000) return managed_ == 1;
  managed_checked_ = now;
  unsigned long check = 0;
  const Window root = x_.XDefaultRootWindow(dpy(display_));
  managed_ = cardinals(root, "_NET_SUPPORTING_WM_CHECK", &check, 1) && check != 0;
  return managed_ == 1;
}

void XDesktop::activate(unsigned long window, unsigned long now_active, unsigned long time) {
  if (!window) return;
  Display* d = dpy(display_);
  if (managed()) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = atom("_NET_ACTIVE_WINDOW");
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // an application's request
    e.xclient.data.l[1] = static_cast<long>(time);
    e.xclient.data.l[2] = static_cast<long>(now_active);
    x_.XSendEvent(d, x_.XDefaultRootWindow(d), False,
                  SubstructureRedirectMask | SubstructureNotifyMask, &e);
  } else {
    x_.XRaiseWindow(d, window);
    x_.XSetInputFocus(d, window, RevertToParent, CurrentTime);
  }
  x_.XFlush(d);
}

void XDesktop::raise(unsigned long window) {
  if (!window) return;
  x_.XRaiseWindow(dpy(display_), window);
}

void XDesktop::set_placed(unsigned long window, bool placed) {
  if (!window) return;
  Display* d = dpy(display_);
  XSizeHints* hints = x_.XAllocSizeHints();
  if (!hints) return;
  long supplied = 0;
  if (!x_.XGetWMNormalHints(d, window, hints, &supplied)) hints->flags = 0;
  if (placed)
    hints->flags |= USPosition;
  else
    hints->flags &= ~(USPosition | PPosition);
  x_.XSetWMNormalHints(d, window, hints);
  x_.XFree(hints);
}

RECT XDesktop::work_area() {
  Display* d = dpy(display_);
  const Window root = x_.XDefaultRootWindow(d);
  unsigned long area[4] = {0, 0, 0, 0};
  if (managed() && cardinals(root, "_NET_WORKAREA", area, 4) && area[2] > 0 && area[3] > 0)
    return RECT{static_cast<LONG>(area[0]), static_cast<LONG>(area[1]),
                static_cast<LONG>(area[0] + area[2]), static_cast<LONG>(area[1] + area[3])};
  return RECT{0, 0, 0, 0};
}

int XDesktop::resource_scale() {
  const char* resources = x_.XResourceManagerString(dpy(display_));
  if (!resources) return 0;
  for (const char* p = resources; p && *p;) {
    const char* end = std::strchr(p, '\n');
    std::string line(p, end ? end : p + std::strlen(p));
    p = end ? end + 1 : nullptr;
    if (line.rfind("Xft.dpi:", 0) != 0) continue;
    const double dpi = std::atof(line.c_str() + 8);
    if (dpi <= 0) return 0;
    return std::max(1, static_cast<int>(dpi / 96.0 + 0.01));
  }
  return 0;
}

unsigned long XDesktop::user_time(const unsigned long* windows, size_t count) {
  unsigned long latest = 0;
  for (size_t i = 0; i < count; ++i) {
    unsigned long t = 0;
    if (windows[i] && cardinals(windows[i], "_NET_WM_USER_TIME", &t, 1))
      latest = std::max(latest, t);
  }
  return latest;
}

void XDesktop::handle_errors() {
  if (const char* name = x_.XDisplayString(dpy(display_))) g_display_name = name;
  x_.XSetErrorHandler(on_protocol_error);
  x_.XSetIOErrorHandler(on_server_lost);
}

}  // namespace w32::display::desktop
