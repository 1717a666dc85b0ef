/*
 * Where the window manager reports what changed on the screen and asks its size: whatever the
 * display installed, else the machine's screen with nobody to tell. The display sits above the
 * window manager, so it is told of painting this way rather than called.
 */
#include "user/screen.h"

#include <atomic>

#include "user/internal.h"
#include "user/window_manager.h"
#include "w32/machine.h"

namespace w32::user {
namespace {

void paint_ignored(HWND, const RECT*) {}
void change_ignored() {}
int machine_width() {
  return w32::machine::screen_width();
}
int machine_height() {
  return w32::machine::screen_height();
}

// Read on every paint from any thread; constant-initialised, so an installer running as the
// library starts finds them ready in whatever order the library's parts start.
constinit std::atomic<void (*)(HWND, const RECT*)> g_painted{paint_ignored};
constinit std::atomic<void (*)()> g_changed{change_ignored};
constinit std::atomic<int (*)()> g_width{machine_width};
constinit std::atomic<int (*)()> g_height{machine_height};

}  // namespace

Screen install_screen(const Screen& s) {
  return Screen{
      g_painted.exchange(s.painted ? s.painted : paint_ignored),
      g_changed.exchange(s.changed ? s.changed : change_ignored),
      g_width.exchange(s.width ? s.width : machine_width),
      g_height.exchange(s.height ? s.height : machine_height),
  };
}

bool area_on_top_level(HWND hwnd, const RECT* rect, HWND* top, RECT* area) {
  HWND t = top_level_of(hwnd);
  if (!t) return false;
  RECT wr = screen_rect(hwnd), tr = screen_rect(t);
  RECT r = rect ? *rect : RECT{0, 0, wr.right - wr.left, wr.bottom - wr.top};
  OffsetRect(&r, wr.left - tr.left, wr.top - tr.top);
  RECT bounds{0, 0, tr.right - tr.left, tr.bottom - tr.top};
  if (!IntersectRect(&r, &r, &bounds)) return false;
  *top = t;
  *area = r;
  return true;
}

namespace screen {

void painted(HWND hwnd, const RECT* rect) {
  g_painted.load(std::memory_order_relaxed)(hwnd, rect);
}
void changed() {
  g_changed.load(std::memory_order_relaxed)();
}
int width() {
  return g_width.load(std::memory_order_relaxed)();
}
int height() {
  return g_height.load(std::memory_order_relaxed)();
}

}  // namespace screen
}  // namespace w32::user
