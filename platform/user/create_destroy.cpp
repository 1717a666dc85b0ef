/*
 * Creating and destroying windows, with the platform's message order:
 * WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, then WM_SIZE/WM_MOVE and the
 * first show; on destruction WM_DESTROY from the window down to its children, then
 * WM_NCDESTROY from the children up, owned windows first.
 */
#include <algorithm>

#include "user/classes.h"
#include "user/message_queue.h"
#include "user/nonclient.h"
#include "user/timers.h"
#include "user/window_manager.h"
#include "user/window_pos.h"
#include "w32/kernel.h"

using namespace w32::user;

namespace {

// Gives a new window a provisional client area from its style, before any message can ask its
// procedure. The result is relative to the window's own corner, and the max calls keep it from
// turning inside out: width 6 with insets of 4 gives left 4 and right 4, not 2.
void compute_client(Window& w) {
  RECT in = nonclient_insets(w.style, w.ex_style, w.menu != nullptr, w.parent != nullptr);
  int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  w.client = RECT{in.left, in.top, std::max<LONG>(in.left, width - in.right),
                  std::max<LONG>(in.top, height - in.bottom)};
}

}  // namespace

namespace w32::user {

// Lets the window's procedure decide the client area through WM_NCCALCSIZE, replacing the value
// compute_client worked out from the style.
void recalc_client(HWND hwnd) {
  auto w = find(hwnd);
  if (!w) return;
  NCCALCSIZE_PARAMS p{};
  p.rgrc[0] = w->rect;
  call_proc(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&p));
  std::lock_guard<std::recursive_mutex> g(state().mu);
  // The procedure may have destroyed the window during the call, so the handle is looked up again
  // under the lock.
  if (!(w = find(hwnd))) return;
  RECT c = p.rgrc[0];
  // The answer is in the coordinates of w->rect, while client is kept relative to the window's
  // corner: a window at (100, 50) answering left 104, top 73 stores 4 and 23.
  OffsetRect(&c, -w->rect.left, -w->rect.top);
  if (c.right < c.left) c.right = c.left;
  if (c.bottom < c.top) c.bottom = c.top;
  w->client = c;
}

LRESULT default_nccalcsize(HWND hwnd, LPARAM lp) {
  auto w = find(hwnd);
  if (!w || !lp) return 0;
  // rgrc[0] is the first member, so this cast also serves the WM_NCCALCSIZE form whose lParam is a
  // plain RECT.
  auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lp);
  RECT in = nonclient_insets(w->style, w->ex_style, w->menu != nullptr, w->parent != nullptr);
  RECT& r = p->rgrc[0];
  r.left += in.left;
  r.top += in.top;
  r.right -= in.right;
  r.bottom -= in.bottom;
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return 0;
}

}  // namespace w32::user

// Registers the window under the lock, then sends the creation messages after releasing it. Their
// handlers can run any code, including DestroyWindow, so the handle is looked up again between
// steps and null is returned once it is gone.
HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  auto cls = class_name ? find_class(class_name) : nullptr;
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return nullptr;
  }
  if (parent == HWND_MESSAGE) parent = nullptr;
  // Both WS_POPUP and WS_CHILD without a parent: the platform makes a top-level pop-up.
  if ((style & WS_POPUP) && (style & WS_CHILD) && !parent) style &= ~WS_CHILD;
  if ((style & WS_CHILD) && !find(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  ensure_queue();
  State& st = state();
  auto w = std::make_shared<Window>();
  HWND hwnd;
  {
    std::lock_guard<std::recursive_mutex> g(st.mu);
    hwnd = reinterpret_cast<HWND>(st.next_handle);
    st.next_handle += 2;
    w->hwnd = hwnd;
    w->cls = cls;
    w->proc = cls->proc;
    // WS_VISIBLE is held back until ShowWindow at the end, so the window counts as hidden while
    // its creation messages run.
    w->style = style & ~WS_VISIBLE;
    w->ex_style = ex_style;
    if ((style & WS_CAPTION) == WS_CAPTION && !(style & WS_CHILD)) w->ex_style |= WS_EX_WINDOWEDGE;
    w->instance = instance;
    w->extra.assign(cls->wnd_extra, 0);
    w->thread = current_thread();
    if (style & WS_CHILD) {
      w->parent = parent;
      w->id = reinterpret_cast<UINT_PTR>(menu);
    } else {
      // The owner of a top-level window is the top-level ancestor of the given parent.
      w->owner = parent ? top_level_of(parent) : nullptr;
      w->menu = menu;
    }
    // Default positions cascade from the top-left; default size is a comfortable share.
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    w->placed = !(style & WS_CHILD) && x != CW_USEDEFAULT;
    if (x == CW_USEDEFAULT) {
      static int cascade = 0;
      // Steps of 26 pixels that wrap after eight windows: 0, 26, up to 182, then 0 again. The y
      // argument is ignored here.
      x = y = (style & WS_CHILD) ? 0 : 26 * (cascade++ % 8);
    }
    if (width == CW_USEDEFAULT) {
      width = (style & WS_CHILD) ? 0 : sw * 3 / 4;
      height = (style & WS_CHILD) ? 0 : sh * 3 / 4;
    }
    if (y == CW_USEDEFAULT) y = 0;
    if (height == CW_USEDEFAULT) height = 0;
    w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    compute_client(*w);
    st.windows[hwnd] = w;
    if (w->parent) {
      auto p = find(parent);
      // The front of the list is the top of the stacking order; dialog_order relies on this when
      // it walks the list backwards.
      p->children.insert(p->children.begin(), hwnd);
    } else {
      // New top-level windows go on top of the non-topmost ones.
      auto pos = st.top_level.begin();
      if (!(ex_style & WS_EX_TOPMOST)) {
        // Skips the leading topmost windows: with topmost A and B ahead of C, the new window lands
        // between B and C.
        while (pos != st.top_level.end()) {
          auto o = find(*pos);
          if (!o || !(o->ex_style & WS_EX_TOPMOST)) break;
          ++pos;
        }
      }
      st.top_level.insert(pos, hwnd);
    }
  }

  CREATESTRUCTA cs{};
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.cy = height;
  cs.cx = width;
  cs.y = y;
  cs.x = x;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = title;
  cs.lpszClass = class_name;
  cs.dwExStyle = ex_style;

  if (!(style & WS_CHILD)) {
    MINMAXINFO mm{};
    mm.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    mm.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mm.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    call_proc(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
  }
  // DefWindowProcA stores the title during this message. A zero answer cancels creation, and
  // DestroyWindow then takes the registered entry out again.
  if (!call_proc(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!find(hwnd)) return nullptr;
  // Must precede WM_CREATE, so that a procedure laying out its contents there finds the client
  // area it chose itself.
  recalc_client(hwnd);
  if (call_proc(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!find(hwnd)) return nullptr;
  // SWP_NOMOVE and SWP_NOSIZE are left out, since DefWindowProcA sends WM_MOVE and WM_SIZE only
  // without them.
  window_pos_changed(hwnd, SWP_NOZORDER | SWP_NOACTIVATE);
  if (w->parent && !(ex_style & WS_EX_NOPARENTNOTIFY))
    call_proc(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, w->id),
              reinterpret_cast<LPARAM>(hwnd));
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  if (style & WS_DISABLED) w->style |= WS_DISABLED;
  return find(hwnd) ? hwnd : nullptr;
}

namespace {

void send_destroy(HWND hwnd) {
  call_proc(hwnd, WM_DESTROY, 0, 0);
  std::vector<HWND> kids;
  // The children are read after WM_DESTROY, so those the procedure destroyed itself are not
  // visited, and copied because handlers may change the list.
  if (auto w = find(hwnd)) kids = w->children;
  for (HWND k : kids) {
    if (auto c = find(k)) c->destroying = true;
    send_destroy(k);
  }
}

void send_ncdestroy_and_free(HWND hwnd) {
  std::vector<HWND> kids;
  if (auto w = find(hwnd)) kids = w->children;
  // Children go first and remove themselves from w->children, which is why the loop runs over a
  // copy.
  for (HWND k : kids) send_ncdestroy_and_free(k);
  call_proc(hwnd, WM_NCDESTROY, 0, 0);
  // A top-level window's menu bar goes with it, as on the platform.
  if (auto w = find(hwnd); w && !w->parent && w->menu && IsMenu(w->menu)) {
    HMENU menu = w->menu;
    w->menu = nullptr;
    DestroyMenu(menu);
  }
  kill_window_timers(hwnd);
  forget_window_messages(hwnd);
  State& st = state();
  std::lock_guard<std::recursive_mutex> g(st.mu);
  auto w = find(hwnd);
  if (!w) return;
  if (w->parent) {
    if (auto p = find(w->parent)) {
      auto& c = p->children;
      c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
    }
  } else {
    auto& t = st.top_level;
    t.erase(std::remove(t.begin(), t.end(), hwnd), t.end());
  }
  if (st.focus == hwnd) st.focus = nullptr;
  if (st.active == hwnd) st.active = nullptr;
  if (st.capture == hwnd) st.capture = nullptr;
  // Drops only the map's reference; callers up the stack that hold a shared_ptr can still read the
  // Window.
  st.windows.erase(hwnd);
}

}  // namespace

BOOL DestroyWindow(HWND hwnd) {
  auto w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->thread != current_thread()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // A second call for a top-level window, for example from its own WM_DESTROY handler, reports
  // success without repeating the messages.
  if (w->destroying && !w->parent) return TRUE;
  w->destroying = true;
  // Owned windows go first, as the platform destroys them before their owner.
  std::vector<HWND> owned;
  {
    State& st = state();
    std::lock_guard<std::recursive_mutex> g(st.mu);
    // Collected first, because each DestroyWindow below edits st.top_level.
    for (HWND t : st.top_level)
      if (auto o = find(t); o && o->owner == hwnd) owned.push_back(t);
  }
  for (HWND o : owned) DestroyWindow(o);
  if (w->style & WS_VISIBLE)
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (w->parent && !(w->ex_style & WS_EX_NOPARENTNOTIFY))
    call_proc(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, w->id),
              reinterpret_cast<LPARAM>(hwnd));
  HWND next_active = nullptr;
  {
    State& st = state();
    std::lock_guard<std::recursive_mutex> g(st.mu);
    if (st.active == hwnd) {
      // The successor is chosen now, while st.active still names this window: its owner, else the
      // first other visible window of this thread in stacking order that is not being destroyed.
      next_active = w->owner;
      if (!next_active) {
        for (HWND t : st.top_level)
          if (auto o = find(t); o && t != hwnd && (o->style & WS_VISIBLE) && !o->destroying &&
                                o->thread == w->thread) {
            next_active = t;
            break;
          }
      }
    }
    // Focus inside the dying tree moves away before the window's procedure sees WM_DESTROY.
    if (st.focus && (st.focus == hwnd || IsChild(hwnd, st.focus))) st.focus = nullptr;
    if (st.capture && (st.capture == hwnd || IsChild(hwnd, st.capture))) st.capture = nullptr;
  }
  send_destroy(hwnd);
  send_ncdestroy_and_free(hwnd);
  // Activated only after the old window is gone, and only if the destroy messages did not take the
  // chosen window too.
  if (next_active && find(next_active)) SetActiveWindow(next_active);
  return TRUE;
}
