/*
 * Choosing the host that shows the machine's windows: the desktop host (each window a window
 * of the real desktop) when a display is there, the SDL host (the whole virtual desktop in one
 * window) when asked for, headless otherwise. A display asked for by name that cannot be
 * opened is an error the user sees, never a silent headless run.
 */
#include <cstdlib>
#include <mutex>

#include "display/display_host.h"
#include "display/sdl/sdl_library.h"
#include "w32/display.h"
#include "w32/machine.h"

namespace w32::display {
namespace {

// The kinds of host, in the order the setting's complaint names them.
const HostKind* const kHosts[] = {&kDesktopHost, &kSdlHost, &kHeadlessHost};

const HostKind* host_named(const std::string& name) {
  for (const HostKind* h : kHosts)
    if (name == h->name) return h;
  return nullptr;
}

bool display_available() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

std::string requested() {
  std::string kind = w32::machine::setting("machine", "display", "auto");
  for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (kind == "auto" || host_named(kind)) return kind;
  std::string names;
  for (const HostKind* h : kHosts) names += std::string(names.empty() ? "" : ", ") + h->name;
  w32::machine::report_setting("display", kind, "auto", "is not " + names + " or auto");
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
  return display_available() ? kDesktopHost.name : kHeadlessHost.name;
}

bool start_host() {
  static std::once_flag once;
  static bool ok = true;
  std::call_once(once, [] {
    const std::string asked = requested();
    const HostKind& kind = *host_named(host_kind());
    std::string error;
    if (kind.start(&error)) return;
    if (asked == "auto") {
      w32::machine::report("cannot open " + where() + ": " + error +
                           "; running without windows (W32_DISPLAY=headless)");
      return;
    }
    w32::machine::report("cannot open " + where() + " for W32_DISPLAY=" + kind.name + ": " + error);
    ok = false;
  });
  return ok;
}

void stop_host() {
  bool lost = false;
  for (const HostKind* h : kHosts) {
    h->stop();
    lost = lost || h->display_lost();
  }
  // The program ended its session because its display went away: that is a failure.
  if (lost) std::exit(1);
}

bool start_sdl_host(std::string* error) {
  return kSdlHost.start(error);
}

bool start_desktop_host(std::string* error) {
  return kDesktopHost.start(error);
}

bool sdl_loaded() {
  return sdl::loaded();
}

}  // namespace w32::display
