/*
 * The desktop host's side of the X desktop, beside SDL: the window manager's conventions
 * (EWMH and ICCCM) that SDL does not offer. Asking the window manager to activate a window,
 * placement hints, the work area, the desktop's scale, and the handlers of X errors. Xlib is
 * SDL's own (its X driver loaded it); we reach it through a table, as we reach SDL.
 * Used on the host's thread only.
 */
#ifndef W32_DISPLAY_DESKTOP_X_DESKTOP_H
#define W32_DISPLAY_DESKTOP_X_DESKTOP_H

#include <memory>
#include <string>

#include "display/sdl/sdl_library.h"
#include "w32/types.h"

namespace w32::display::desktop {

class XDesktop {
 public:
  // The X desktop SDL's window lives on; null when SDL does not show its windows through X.
  static std::unique_ptr<XDesktop> of(SDL_Window* window);
  ~XDesktop();

  // The X window of an SDL window, 0 when it has none.
  unsigned long window_of(SDL_Window* window) const;

  // Whether a window manager runs (it owns the EWMH supporting window).
  bool managed();
  // Makes the window the active one: through the window manager when there is one, with the
  // time of the user's last input to any of ours (user_time); else raised and given the input
  // focus.
  void activate(unsigned long window, unsigned long now_active, unsigned long time);
  // Raises the window over its siblings (no window manager, or a pop-up the manager leaves).
  void raise(unsigned long window);
  // Whether the window manager may choose where the window goes (its position is not the
  // program's): the position hints say so before the window is first shown.
  void set_placed(unsigned long window, bool placed);
  // The work area the window manager leaves windows (_NET_WORKAREA), else the screen.
  RECT work_area();
  // The desktop's scale: Xft.dpi / 96, at least 1; 0 when the desktop says nothing.
  int resource_scale();
  // The latest time any of the windows was given input by the user.
  unsigned long user_time(const unsigned long* windows, size_t count);

  // From now on an X protocol error is noted (W32_TRACE) and survived, and the loss of the
  // X server ends the session as a signal does, then the program with an error.
  void handle_errors();

  struct Lib;

 private:
  XDesktop(const Lib& x, void* display) : x_(x), display_(display) {}
  unsigned long atom(const char* name);
  bool cardinals(unsigned long window, const char* property, unsigned long* out, size_t n);

  const Lib& x_;
  void* display_;
  int managed_ = -1;
  unsigned long managed_checked_ = 0;
};

// Whether the X server of the desktop host was lost (the session then ends).
bool x_server_lost();

}  // namespace w32::display::desktop

#endif
