/*
 * The compositor: every visible top-level window, bottom of the z-order first, each with its
 * children clipped to its client area, onto the desktop background.
 */
#include <algorithm>
#include <cstring>

#include "gdi/surface.h"
#include "user/window_manager.h"
#include "w32/display.h"

namespace w32::user {
std::shared_ptr<gdi::Surface> window_surface(HWND hwnd);
}

namespace w32::display {
namespace {

constexpr uint32_t kDesktopColour = 0x00008080;  // the classic scheme's teal

void blit(const gdi::Surface& src, gdi::Surface& dst, int dx, int dy, const RECT& clip) {
  RECT r{dx, dy, dx + src.width, dy + src.height};
  RECT c;
  if (!IntersectRect(&c, &r, &clip)) return;
  RECT bounds{0, 0, dst.width, dst.height};
  if (!IntersectRect(&c, &c, &bounds)) return;
  for (int y = c.top; y < c.bottom; ++y) {
    const uint32_t* s = src.row(y - dy) + (c.left - dx);
    std::memcpy(dst.row(y) + c.left, s, sizeof(uint32_t) * (c.right - c.left));
  }
}

// origin: where the window's parent-client (0,0) lies in dst.
void draw_tree(HWND hwnd, gdi::Surface& dst, POINT origin, RECT clip, bool root = false) {
  RECT rect, client;
  std::vector<HWND> kids;
  {
    std::lock_guard<std::recursive_mutex> g(w32::user::state().mu);
    auto w = w32::user::find(hwnd);
    if (!w || (!root && (!(w->style & WS_VISIBLE) || w->minimized))) return;
    rect = w->rect;
    client = w->client;
    kids = w->children;
  }
  auto s = w32::user::window_surface(hwnd);
  if (!s) return;
  int x = origin.x + rect.left, y = origin.y + rect.top;
  RECT win{x, y, x + s->width, y + s->height};
  RECT wclip;
  if (!IntersectRect(&wclip, &win, &clip)) return;
  blit(*s, dst, x, y, wclip);
  RECT cclip{x + client.left, y + client.top, x + client.right, y + client.bottom};
  if (!IntersectRect(&cclip, &cclip, &wclip)) return;
  POINT corigin{x + client.left, y + client.top};
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) draw_tree(*it, dst, corigin, cclip);
}

}  // namespace

void compose_desktop(gdi::Surface& out) {
  int w = screen_width(), h = screen_height();
  if (out.width != w || out.height != h || out.pixels.size() != size_t(w) * h)
    out.resize(w, h, kDesktopColour);
  else
    std::fill(out.pixels.begin(), out.pixels.end(), kDesktopColour);
  std::vector<HWND> tops;
  {
    std::lock_guard<std::recursive_mutex> g(w32::user::state().mu);
    tops = w32::user::state().top_level;
  }
  RECT all{0, 0, w, h};
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) draw_tree(*it, out, POINT{0, 0}, all);
}

void compose_window(HWND hwnd, gdi::Surface& out) {
  RECT r;
  if (!GetWindowRect(hwnd, &r)) {
    out.resize(0, 0);
    return;
  }
  out.resize(r.right - r.left, r.bottom - r.top, kDesktopColour);
  // Draw as if the window's parent-client origin were at minus its own position.
  RECT rect;
  {
    std::lock_guard<std::recursive_mutex> g(w32::user::state().mu);
    auto w = w32::user::find(hwnd);
    rect = w ? w->rect : RECT{};
  }
  RECT all{0, 0, out.width, out.height};
  // A hidden window is still pictured on request; its visibility is the caller's business.
  draw_tree(hwnd, out, POINT{-rect.left, -rect.top}, all, true);
}

bool save_desktop_png(const std::filesystem::path& file) {
  gdi::Surface s;
  compose_desktop(s);
  return gdi::write_png(s, file);
}

bool save_window_png(HWND hwnd, const std::filesystem::path& file) {
  gdi::Surface s;
  compose_window(hwnd, s);
  return s.width > 0 && gdi::write_png(s, file);
}

}  // namespace w32::display
