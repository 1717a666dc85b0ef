/*
 * The desktop host's windows: one real window (SDL2) for every visible top-level window of the
 * machine, kept at the platform window's place, size and title, and showing its picture, each
 * scaled by the desktop's integer scale. With a window manager the manager stacks them and
 * places those the program never placed; activation has one owner (see sync()). A switched
 * display mode's screen is one real window over the whole monitor. Used on the host's thread
 * only.
 */
#ifndef W32_DISPLAY_DESKTOP_MIRRORS_H
#define W32_DISPLAY_DESKTOP_MIRRORS_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/compositor.h"
#include "display/desktop/x_desktop.h"
#include "display/sdl/sdl_library.h"
#include "gdi/internal.h"
#include "w32/types.h"

namespace w32::display::desktop {

struct Mirror {
  HWND hwnd = nullptr;
  SDL_Window* window = nullptr;
  Uint32 id = 0;
  unsigned long xid = 0;  // its X window, when the desktop is X
  RECT rect{};            // the platform window's rectangle last applied (virtual screen)
  std::string title;
  HWND owner = nullptr;
  bool popup = false;
  bool had_focus = false;    // a pop-up the real desktop gave the input focus
  bool full_screen = false;  // the view of a switched mode's screen (no platform window)
  bool fresh = true;         // the whole picture must be presented
  gdi::Surface picture;      // the composed window, at its own size
  SDL_Rect shown{};          // full screen: where the picture lies on the monitor
  // The window manager moved the window there; the platform window follows on its thread,
  // and until it has, its old place is not pressed on the real window again.
  bool moving = false;
  POINT moved_to{0, 0};
  Uint64 moved_at = 0;
};

class Mirrors {
 public:
  // x: the X desktop, or null; scale: the desktop's integer scale of every picture.
  Mirrors(const sdl::Library& sdl, SDL_Rect monitor, XDesktop* x, int scale)
      : sdl_(sdl), monitor_(monitor), x_(x), scale_(scale) {}
  ~Mirrors();

  // Follows the machine's top-level windows: creates, moves, sizes, retitles, restacks and
  // removes real windows, and asks for the real desktop's activation of the platform's active
  // window when the program changed it.
  void sync();
  // The real desktop gave the window the input focus.
  void focused(Uint32 id);
  // Presents what changed in every window since the last present; true when anything was.
  bool present();
  // The whole picture again (the real desktop lost what it showed).
  void expose(Uint32 id);
  // The real window was moved to (x, y) on the real screen.
  void moved(Uint32 id, int x, int y);

  // Whether a window manager's move is still to be followed by the platform window.
  bool settling() const;

  Mirror* by_id(Uint32 id);
  // A point in a real window (its own coordinates) on the virtual screen.
  POINT to_virtual(const Mirror& m, int x, int y) const;
  const SDL_Rect& monitor() const { return monitor_; }
  int scale() const { return scale_; }

 private:
  struct Seen {
    HWND hwnd;
    RECT rect;
    std::string text;
    HWND owner;  // the top-level window of its owner
    HICON icon;  // its class's
    bool popup, tooltip, placed, caption;
  };
  std::vector<Seen> visible_windows() const;
  void create(const Seen& s);
  void destroy(Mirror& m);
  void place(Mirror& m, const Seen& s);
  void keep_on_work_area(const Mirror& m, const Seen& s);
  void restack(const std::vector<HWND>& order);
  void follow_activation();
  void ask_activation(Mirror& m);
  // Shows or removes the view of a switched mode's screen.
  void update_screen_view(bool wanted, const std::string& title);
  bool present_screen_view();
  void set_icon(Mirror& m, HICON icon);
  bool present(Mirror& m);
  bool present_in_place(Mirror& m, const Scene& scene, SDL_Surface* target, bool all,
                        const std::vector<RECT>& rects);
  void present_scaled(Mirror& m, SDL_Surface* target, bool all, const std::vector<RECT>& rects);

  const sdl::Library& sdl_;
  SDL_Rect monitor_;
  XDesktop* x_;
  int scale_;
  std::map<HWND, Mirror> mirrors_;
  std::vector<HWND> stacking_;  // last applied, topmost first
  Mirror screen_;               // the switched mode's screen, when shown
  uint64_t screen_generation_ = 0;
  // Activation: the window that has the real input focus, the platform's active window last
  // acted on, and the window the real desktop was last asked to activate (and when).
  HWND x_focus_ = nullptr;
  HWND wanted_ = nullptr;
  HWND asked_ = nullptr;
  Uint64 asked_at_ = 0;
};

}  // namespace w32::display::desktop

#endif
