/*
 * The desktop host's windows: one real window (SDL2) for every visible top-level window of the
 * machine, kept at the platform window's place, size, title and stacking, and showing its
 * picture. Used on the host's thread only.
 */
#ifndef W32_DISPLAY_DESKTOP_MIRRORS_H
#define W32_DISPLAY_DESKTOP_MIRRORS_H

#include <map>
#include <string>
#include <vector>

#include "display/sdl/sdl_library.h"
#include "gdi/surface.h"
#include "w32/types.h"

namespace w32::display::desktop {

struct Mirror {
  HWND hwnd = nullptr;
  SDL_Window* window = nullptr;
  Uint32 id = 0;
  RECT rect{};  // the platform window's rectangle last applied (virtual screen)
  std::string title;
  HWND owner = nullptr;
  bool popup = false;
  bool full_screen = false;
  bool fresh = true;     // the whole picture must be presented
  gdi::Surface picture;  // the composed window, at its own size
  SDL_Rect shown{};      // full screen: where the picture lies on the monitor
  // The window manager moved the window there; the platform window follows on its thread,
  // and until it has, its old place is not pressed on the real window again.
  bool moving = false;
  POINT moved_to{0, 0};
  Uint64 moved_at = 0;
  Uint64 settled_at = 0;  // before this, the real window's moves are our own doing
};

class Mirrors {
 public:
  Mirrors(const sdl::Library& sdl, SDL_Rect monitor) : sdl_(sdl), monitor_(monitor) {}
  ~Mirrors();

  // Follows the machine's top-level windows: creates, moves, sizes, retitles, restacks and
  // removes real windows.
  void sync();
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

 private:
  struct Seen {
    HWND hwnd;
    RECT rect;
    std::string text;
    HWND owner;
    bool popup, tooltip;
  };
  std::vector<Seen> visible_windows() const;
  void create(const Seen& s);
  void destroy(Mirror& m);
  void place(Mirror& m, const Seen& s);
  void update_full_screen(Mirror& m);
  void set_icon(Mirror& m);
  bool present(Mirror& m);
  bool present_in_place(Mirror& m, SDL_Surface* target, bool all, const std::vector<RECT>& rects);

  const sdl::Library& sdl_;
  SDL_Rect monitor_;
  std::map<HWND, Mirror> mirrors_;
  std::vector<HWND> stacking_;  // last applied, topmost first
};

}  // namespace w32::display::desktop

#endif
