/*
 * An X request that fails; see x_error_probe.h. Xlib's macros stay in this file.
 */
#include "x_error_probe.h"

#include <X11/Xlib.h>

namespace w32test {

bool send_to_missing_window(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  const Window missing = 0x3FFFFFF;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = missing;
  e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  e.xclient.format = 32;
  XSendEvent(d, missing, False, NoEventMask, &e);  // BadWindow
  XSync(d, False);
  XCloseDisplay(d);
  return true;
}

}  // namespace w32test
