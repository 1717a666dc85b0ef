/*
 * The painting plumbing: update areas, WM_PAINT, BeginPaint/EndPaint and window DCs.
 *
 * Every window has a surface of its own, the size of its window rectangle; the compositor puts
 * them together. So a window painting itself can never damage a sibling or a child, and a
 * window's content survives anything drawn over it: only a size change or an explicit
 * invalidation asks it to paint again.
 */
#include <algorithm>

#include "gdi/internal.h"
#include "user/message_queue.h"
#include "user/paint_internal.h"
#include "user/screen.h"
#include "user/window_manager.h"

namespace w32::user {

std::shared_ptr<gdi::Surface> window_surface(Window& w) {
  int width = std::max<LONG>(0, w.rect.right - w.rect.left);
  int height = std::max<LONG>(0, w.rect.bottom - w.rect.top);
  if (!w.surface || w.surface->width != width || w.surface->height != height) {
    // A new object rather than a resize: the compositor may be reading the old one.
    auto s = std::make_shared<gdi::Surface>();
    s->resize(width, height, 0x00C0C0C0);
    w.surface = s;
  }
  return w.surface;
}

namespace {

HDC make_dc(HWND hwnd, bool whole_window) {
  std::lock_guard<std::recursive_mutex> g(state().mu);
  auto w = find(hwnd);
  if (!w) return nullptr;
  auto s = window_surface(*w);
  RECT clip = whole_window ? RECT{0, 0, s->width, s->height} : w->client;
  POINT origin = whole_window ? POINT{0, 0} : POINT{w->client.left, w->client.top};
  return gdi::create_surface_dc(s, origin, clip, hwnd);
}

std::shared_ptr<gdi::Surface>& screen_surface() {
  static auto* s = new std::shared_ptr<gdi::Surface>(std::make_shared<gdi::Surface>());
  return *s;
}

}  // namespace

std::shared_ptr<gdi::Surface> window_surface(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(state().mu);
  auto w = find(hwnd);
  return w ? window_surface(*w) : nullptr;
}

void invalidate(HWND hwnd, const RECT* rect, bool erase, bool frame) {
  DWORD thread;
  {
    std::lock_guard<std::recursive_mutex> g(state().mu);
    auto w = find(hwnd);
    if (!w) return;
    RECT client{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    RECT r = client;
    if (rect) IntersectRect(&r, rect, &client);
    if (!IsRectEmpty(&r)) {
      if (w->update_pending) {
        UnionRect(&w->update, &w->update, &r);
      } else {
        w->update = r;
      }
      w->update_pending = true;
      if (erase) w->erase_pending = true;
    }
    if (frame) w->nc_pending = true;
    thread = w->thread;
  }
  wake_thread(thread);
}

bool take_paint(DWORD thread, HWND filter, MSG* out) {
  State& st = state();
  std::lock_guard<std::recursive_mutex> g(st.mu);
  // Parents before their children, so a child paints over a fresh background. Only a visible
  // window's children can be visible. Every message loop asks this on each turn: the list
  // lives on.
  thread_local std::vector<HWND> order;
  order.assign(st.top_level.rbegin(), st.top_level.rend());
  const size_t top_levels = order.size();
  for (size_t i = 0; i < order.size(); ++i) {
    const HWND h = order[i];
    auto it = st.windows.find(h);
    if (it == st.windows.end()) continue;
    const Window& w = *it->second;
    if (i < top_levels ? !IsWindowVisible(h) : !(w.style & WS_VISIBLE)) continue;
    if (w.thread == thread && (w.update_pending || w.nc_pending) && !w.in_paint &&
        (!filter || filter == h || IsChild(filter, h))) {
      *out = MSG{};
      out->hwnd = h;
      out->message = WM_PAINT;
      return true;
    }
    order.insert(order.end(), w.children.rbegin(), w.children.rend());
  }
  return false;
}

// After WM_PAINT was dispatched: a procedure that painted nothing still validates, as
// DefWindowProc would, so the message does not come back for ever.
bool finish_paint_dispatch(HWND hwnd) {
  bool nc = false;
  {
    std::lock_guard<std::recursive_mutex> g(state().mu);
    auto w = find(hwnd);
    if (!w) return false;
    nc = w->nc_pending;
    w->nc_pending = false;
    w->update_pending = false;
    w->erase_pending = false;
  }
  if (nc) {
    call_proc(hwnd, WM_NCPAINT, 1, 0);
    screen::painted(hwnd, nullptr);
  }
  return true;
}

}  // namespace w32::user

using namespace w32::user;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    // The whole screen: every top-level window.
    std::vector<HWND> tops;
    {
      std::lock_guard<std::recursive_mutex> g(state().mu);
      tops = state().top_level;
    }
    for (HWND t : tops) invalidate(t, nullptr, erase, true);
    return TRUE;
  }
  if (!find(hwnd)) return FALSE;
  invalidate(hwnd, rect, erase != FALSE, false);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  std::lock_guard<std::recursive_mutex> g(state().mu);
  auto w = find(hwnd);
  if (!w) return FALSE;
  if (!rect) {
    w->update_pending = false;
    w->erase_pending = false;
    return TRUE;
  }
  RECT rest;
  if (SubtractRect(&rest, &w->update, rect)) {
    w->update = rest;
  } else {
    w->update_pending = false;
    w->erase_pending = false;
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT out, BOOL) {
  std::lock_guard<std::recursive_mutex> g(state().mu);
  auto w = find(hwnd);
  if (!w) return FALSE;
  if (out) *out = w->update_pending ? w->update : RECT{0, 0, 0, 0};
  return w->update_pending;
}

BOOL UpdateWindow(HWND hwnd) {
  auto w = find(hwnd);
  if (!w) return FALSE;
  if ((w->update_pending || w->nc_pending) && IsWindowVisible(hwnd)) {
    call_proc(hwnd, WM_PAINT, 0, 0);
    finish_paint_dispatch(hwnd);
  }
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
  if (!hwnd) return InvalidateRect(nullptr, rect, (flags & RDW_ERASE) != 0);
  if (!find(hwnd)) return FALSE;
  if (flags & RDW_INVALIDATE) invalidate(hwnd, rect, flags & RDW_ERASE, flags & RDW_FRAME);
  if (flags & RDW_VALIDATE) ValidateRect(hwnd, rect);
  if (flags & RDW_ALLCHILDREN) {
    std::vector<HWND> kids;
    if (auto w = find(hwnd)) kids = w->children;
    for (HWND k : kids) RedrawWindow(k, nullptr, nullptr, flags & ~RDW_UPDATENOW);
  }
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(hwnd);
  return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  auto w = find(hwnd);
  if (!w || !ps) return nullptr;
  bool nc, erase;
  RECT update;
  {
    std::lock_guard<std::recursive_mutex> g(state().mu);
    nc = w->nc_pending;
    erase = w->erase_pending;
    update = w->update_pending
                 ? w->update
                 : RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    w->nc_pending = false;
    w->erase_pending = false;
    w->update_pending = false;
    w->in_paint = true;
  }
  if (nc) call_proc(hwnd, WM_NCPAINT, 1, 0);
  *ps = PAINTSTRUCT{};
  ps->hdc = make_dc(hwnd, false);
  ps->rcPaint = update;
  // Painting is clipped to the update area, as on the platform: a window that erases its
  // background but draws only rcPaint keeps the rest of what it showed.
  if (ps->hdc) {
    std::lock_guard<std::recursive_mutex> g(state().mu);
    if (auto cur = find(hwnd)) {
      POINT origin{cur->client.left, cur->client.top};
      RECT clip = update;
      OffsetRect(&clip, origin.x, origin.y);
      IntersectRect(&clip, &clip, &cur->client);
      w32::gdi::set_surface_dc_geometry(ps->hdc, origin, clip);
    }
  }
  if (erase)
    ps->fErase =
        SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) ? FALSE : TRUE;
  return ps->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  RECT painted{};
  bool known = ps && ps->hdc && w32::gdi::surface_dc_bounds(ps->hdc, &painted);
  if (ps && ps->hdc) w32::gdi::destroy_surface_dc(ps->hdc);
  if (auto w = find(hwnd)) {
    std::lock_guard<std::recursive_mutex> g(state().mu);
    w->in_paint = false;
  }
  w32::user::screen::painted(hwnd, known ? &painted : nullptr);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  if (!hwnd || hwnd == GetDesktopWindow()) {
    auto& s = screen_surface();
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (s->width != sw || s->height != sh) {
      auto n = std::make_shared<w32::gdi::Surface>();
      n->resize(sw, sh, 0x00008080);
      s = n;
    }
    return w32::gdi::create_surface_dc(s, POINT{0, 0}, RECT{0, 0, sw, sh}, nullptr);
  }
  return make_dc(hwnd, false);
}

HDC GetWindowDC(HWND hwnd) {
  if (!hwnd) return GetDC(nullptr);
  return make_dc(hwnd, true);
}

int ReleaseDC(HWND, HDC dc) {
  if (!dc) return 0;
  RECT drawn{};
  HWND target = w32::gdi::window_of_dc(dc);
  bool known = target && w32::gdi::surface_dc_bounds(dc, &drawn);
  w32::gdi::destroy_surface_dc(dc);
  if (known)
    w32::user::screen::painted(target, &drawn);
  else
    w32::user::screen::changed();
  return 1;
}

HWND WindowFromDC(HDC dc) {
  return w32::gdi::window_of_dc(dc);
}

BOOL LockWindowUpdate(HWND) {
  return TRUE;
}
