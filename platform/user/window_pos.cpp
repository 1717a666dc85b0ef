/*
 * Window positions, sizes, z-order and visibility. SetWindowPos is the one path every move,
 * resize, show and hide takes, so WM_WINDOWPOSCHANGING/CHANGED, WM_MOVE and WM_SIZE are sent
 * alike whichever function the caller used.
 */
#include "user/window_pos.h"

#include <algorithm>

#include "user/focus.h"
#include "user/window_manager.h"
#include "w32/kernel.h"

namespace w32::user {

// Applies window geometry, stacking and visibility to the shared State table and tells the
// window's procedure about it. SetWindowPos does the work in a fixed order: ask the procedure,
// store the rectangle and z-order under the lock, recompute the client area, repaint, notify, then
// settle activation and focus. MoveWindow, ShowWindow and BringWindowToTop only translate their
// arguments into its flags. Procedures run between these steps and may destroy the window, so it
// is looked up again after a message before the work goes on. The remaining functions read the
// stored rectangles or convert between client and screen coordinates.
void window_pos_changed(HWND hwnd, UINT flags) {
  auto w = find(hwnd);
  if (!w) return;
  WINDOWPOS wp{};
  wp.hwnd = hwnd;
  wp.x = w->rect.left;
  wp.y = w->rect.top;
  wp.cx = w->rect.right - w->rect.left;
  wp.cy = w->rect.bottom - w->rect.top;
  wp.flags = flags;
  call_proc(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
}

namespace {

// Takes the window out of its sibling list and puts it back at the place `after` names.
// SetWindowPos calls it with the state lock held, which the bare list edits rely on. With [A, B,
// C], moving A after C first leaves [B, C], then gives [B, C, A].
void reorder(HWND hwnd, HWND after) {
  State& st = state();
  auto w = find(hwnd);
  if (!w) return;
  std::vector<HWND>* list = &st.top_level;
  if (w->parent) {
    auto p = find(w->parent);
    if (!p) return;
    list = &p->children;
  }
  // Erasing comes before any position is worked out, because it invalidates iterators into the
  // vector.
  list->erase(std::remove(list->begin(), list->end(), hwnd), list->end());
  // The two topmost values change the style bit first and then act as HWND_TOP, so the scan below
  // already sees the window's new rank.
  if (after == HWND_TOPMOST) {
    w->ex_style |= WS_EX_TOPMOST;
    after = HWND_TOP;
  } else if (after == HWND_NOTOPMOST) {
    w->ex_style &= ~WS_EX_TOPMOST;
    after = HWND_TOP;
  }
  auto pos = list->begin();
  if (after == HWND_TOP) {
    // An ordinary top-level window stops below the leading topmost ones: with T1 and T2 topmost,
    // raising B in [T1, T2, A, B] gives [T1, T2, B, A]. Children and topmost windows go straight
    // to the front.
    if (!w->parent && !(w->ex_style & WS_EX_TOPMOST)) {
      while (pos != list->end()) {
        auto o = find(*pos);
        if (!o || !(o->ex_style & WS_EX_TOPMOST)) break;
        ++pos;
      }
    }
  } else if (after == HWND_BOTTOM) {
    pos = list->end();
  } else {
    // A window that is not among the siblings leaves `pos` at the end, so the moved window lands
    // at the bottom.
    pos = std::find(list->begin(), list->end(), after);
    if (pos != list->end()) ++pos;
  }
  list->insert(pos, hwnd);
}

// `r` is in the parent's client coordinates, the same space as a child's `rect`, so it is passed
// on unconverted. For a top-level window nothing happens.
void invalidate_parent_area(const WindowPtr& w, RECT r) {
  if (w->parent) {
    auto p = find(w->parent);
    if (p) InvalidateRect(w->parent, &r, TRUE);
  }
}

}  // namespace
}  // namespace w32::user

using namespace w32::user;

namespace w32::user {
namespace {
// Tells SetWindowPos that the move in progress came from the desktop, so it leaves `placed` alone.
// It is per thread, so a program's move on another thread at the same moment still counts as the
// program's own.
thread_local bool t_following_desktop = false;
}

void follow_desktop_move(HWND hwnd, POINT to) {
  t_following_desktop = true;
  SetWindowPos(hwnd, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  t_following_desktop = false;
}
}  // namespace w32::user

// Returns FALSE only when the window is missing at the start or gone after WM_WINDOWPOSCHANGING;
// once the new position is stored the result is TRUE, even if a later message destroys the window.
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  auto w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
  {
    // Ignored coordinates are replaced by the current ones, so the procedure sees real values in
    // WM_WINDOWPOSCHANGING whatever the caller passed.
    if (flags & SWP_NOMOVE) {
      wp.x = w->rect.left;
      wp.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
      wp.cx = w->rect.right - w->rect.left;
      wp.cy = w->rect.bottom - w->rect.top;
    }
  }
  if (!(flags & SWP_NOSENDCHANGING))
    call_proc(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  if (!(w = find(hwnd))) return FALSE;
  // The procedure may have edited the structure, so from here on its flags, position and size
  // count, not the caller's arguments.
  flags = wp.flags;
  bool was_visible = (w->style & WS_VISIBLE) != 0;
  RECT old = w->rect;
  bool moved = false, sized = false;
  {
    std::lock_guard<std::recursive_mutex> g(state().mu);
    // Only a real difference counts as a move or resize; asking for the present place sets neither
    // flag and so causes no repaint for it.
    if (!(flags & SWP_NOMOVE) && (wp.x != old.left || wp.y != old.top)) moved = true;
    if (moved && !w->parent && !t_following_desktop) w->placed = true;
    if (!(flags & SWP_NOSIZE) && (wp.cx != old.right - old.left || wp.cy != old.bottom - old.top))
      sized = true;
    int nx = (flags & SWP_NOMOVE) ? old.left : wp.x;
    int ny = (flags & SWP_NOMOVE) ? old.top : wp.y;
    // Negative sizes become 0, which keeps right >= left and bottom >= top. For example {10, 10,
    // 110, 60} moved to (20, 30) with SWP_NOSIZE becomes {20, 30, 120, 80}.
    int ncx = (flags & SWP_NOSIZE) ? old.right - old.left : std::max(0, wp.cx);
    int ncy = (flags & SWP_NOSIZE) ? old.bottom - old.top : std::max(0, wp.cy);
    w->rect = RECT{nx, ny, nx + ncx, ny + ncy};
    if (!(flags & SWP_NOZORDER)) reorder(hwnd, wp.hwndInsertAfter);
  }
  // Must follow the new `rect` and precede the invalidation, since the client area is worked out
  // from the one and painted by the other.
  if (sized || moved || (flags & SWP_FRAMECHANGED)) recalc_client(hwnd);
  bool show = (flags & SWP_SHOWWINDOW) && !was_visible;
  bool hide = (flags & SWP_HIDEWINDOW) && was_visible;
  if (show) w->style |= WS_VISIBLE;
  if (hide) w->style &= ~WS_VISIBLE;
  bool visible_now = (w->style & WS_VISIBLE) != 0;
  // A new size means a new, blank surface: the whole window paints again even with
  // SWP_NOREDRAW, or what it showed before would be all it ever shows (a box's text control,
  // sized to its text before the box appears, painted only its first small area).
  if (sized || (visible_now && (show || (flags & SWP_FRAMECHANGED)) && !(flags & SWP_NOREDRAW)))
    invalidate(hwnd, nullptr, true, true);
  // The area the window used to cover shows the parent again, so the parent repaints it.
  if ((moved || sized || hide) && was_visible) invalidate_parent_area(w, old);
  // A pure move does not invalidate the child itself, so its new place is repainted through the
  // parent; after a resize the child was already invalidated above.
  if (visible_now && moved && !sized && w->parent) invalidate_parent_area(w, w->rect);
  if (show || hide || moved || sized || !(flags & SWP_NOZORDER) || (flags & SWP_FRAMECHANGED)) {
    // The flags sent on describe what really happened: a MoveWindow that changes only the size
    // arrives with SWP_NOMOVE added. If nothing changed and SWP_NOZORDER was given, no message is
    // sent.
    UINT changed = flags;
    if (!moved) changed |= SWP_NOMOVE;
    if (!sized) changed |= SWP_NOSIZE;
    window_pos_changed(hwnd, changed);
  }
  if (!(w = find(hwnd))) return TRUE;
  // Only a visible top-level window is activated, and only when it has just appeared or its
  // z-order was up for change.
  if (!w->parent && visible_now && !(flags & SWP_NOACTIVATE) && (show || !(flags & SWP_NOZORDER)))
    activate_window(hwnd, false);
  if (hide) {
    State& st = state();
    HWND next = nullptr;
    {
      std::lock_guard<std::recursive_mutex> g(st.mu);
      // Focus may not stay inside a hidden window, so it is dropped here even when a descendant
      // holds it. IsChild locks again on the same thread, which the recursive mutex permits.
      if (st.focus && (st.focus == hwnd || IsChild(hwnd, st.focus))) {
        st.focus = nullptr;
      }
      if (!w->parent && st.active == hwnd) {
        // Activation passes to the owner if there is one, otherwise to the highest visible,
        // unminimized window of the same thread.
        next = w->owner;
        if (!next)
          for (HWND t : st.top_level)
            if (auto o = find(t); o && t != hwnd && (o->style & WS_VISIBLE) && !o->destroying &&
                                  !o->minimized && o->thread == w->thread) {
              next = t;
              break;
            }
      }
    }
    // Done after the lock is released, because activating a window can run window procedures.
    if (next) activate_window(next, false);
  }
  return TRUE;
}

// Without `repaint` SWP_NOREDRAW is added, but a change of size still repaints the whole window.
BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, cx, cy,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// The result is whether the window was visible before the call, not whether the call worked.
// WM_SHOWWINDOW is sent only when visibility is about to change, and before SetWindowPos changes
// it.
BOOL ShowWindow(HWND hwnd, int cmd) {
  auto w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  BOOL was_visible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
  switch (cmd) {
    case SW_HIDE:
      if (!was_visible) return FALSE;
      call_proc(hwnd, WM_SHOWWINDOW, FALSE, 0);
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_HIDEWINDOW | SWP_NOACTIVATE);
      return was_visible;
    case SW_SHOWMAXIMIZED: {
      // The rectangle is saved only on the way into the maximized state; a second maximize would
      // otherwise overwrite it with the full-screen one and leave nothing to restore.
      if (!w->maximized) {
        w->normal_rect = w->rect;
        w->maximized = true;
      }
      w->minimized = false;
      if (!was_visible) call_proc(hwnd, WM_SHOWWINDOW, TRUE, 0);
      RECT in = nonclient_insets(w->style, w->ex_style, false, false);
      int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
      // The frame is pushed just past the screen edges. With insets of 4 on the left, right and
      // bottom and an 800x600 screen, the window sits at (-4, -4) and measures 808x608. The top
      // uses in.left too, not the top inset.
      SetWindowPos(hwnd, HWND_TOP, -in.left, -in.left, sw + in.left + in.right,
                   sh + in.left + in.bottom, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
      return was_visible;
    }
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      // Minimizing sets a flag and leaves `rect` as it is, so restoring needs no saved position.
      w->minimized = true;
      if (!was_visible) call_proc(hwnd, WM_SHOWWINDOW, TRUE, 0);
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_SHOWWINDOW | SWP_NOACTIVATE);
      invalidate(hwnd, nullptr, true, true);
      return was_visible;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      if (w->minimized || w->maximized) {
        bool was_max = w->maximized;
        w->minimized = false;
        w->maximized = false;
        // A window minimized while maximized has both flags set and goes straight back to its
        // normal rectangle. One that was only minimized is repainted and continues as a plain
        // show.
        if (was_max) {
          RECT n = w->normal_rect;
          if (!was_visible) call_proc(hwnd, WM_SHOWWINDOW, TRUE, 0);
          SetWindowPos(hwnd, HWND_TOP, n.left, n.top, n.right - n.left, n.bottom - n.top,
                       SWP_SHOWWINDOW | SWP_FRAMECHANGED);
          return was_visible;
        }
        invalidate(hwnd, nullptr, true, true);
      }
      [[fallthrough]];
    default: {
      bool activate = !(cmd == SW_SHOWNA || cmd == SW_SHOWNOACTIVATE);
      if (!was_visible) call_proc(hwnd, WM_SHOWWINDOW, TRUE, 0);
      UINT f = flags | SWP_SHOWWINDOW;
      if (!activate) f |= SWP_NOACTIVATE;
      // Dropping SWP_NOZORDER raises the window, and also makes SetWindowPos activate it when it
      // was already visible. Children keep their place among their siblings.
      if (activate && !w->parent) f &= ~SWP_NOZORDER;
      SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, f);
      return was_visible;
    }
  }
}

// SWP_NOACTIVATE is left out, so a visible top-level window is activated as well as raised.
BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Every ancestor must have WS_VISIBLE too; a hidden parent makes its children invisible though
// their own bit stays set.
BOOL IsWindowVisible(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(state().mu);
  for (auto w = find(hwnd); w; w = find(w->parent)) {
    if (!(w->style & WS_VISIBLE)) return FALSE;
    if (!w->parent) return TRUE;
  }
  return FALSE;
}

BOOL IsIconic(HWND hwnd) {
  auto w = find(hwnd);
  return w && w->minimized;
}

BOOL IsZoomed(HWND hwnd) {
  auto w = find(hwnd);
  return w && w->maximized;
}

BOOL GetWindowRect(HWND hwnd, LPRECT out) {
  if (!find(hwnd) || !out) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *out = screen_rect(hwnd);
  return TRUE;
}

// The result starts at (0, 0), so right and bottom are the client width and height. The desktop
// has no Window entry and is answered from the screen size.
BOOL GetClientRect(HWND hwnd, LPRECT out) {
  if (hwnd == GetDesktopWindow() && out) {
    *out = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return TRUE;
  }
  auto w = find(hwnd);
  if (!w || !out) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::recursive_mutex> g(state().mu);
  *out = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
  if (!find(hwnd) || !pt) return FALSE;
  POINT o = client_origin_screen(hwnd);
  pt->x += o.x;
  pt->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
  if (!find(hwnd) || !pt) return FALSE;
  POINT o = client_origin_screen(hwnd);
  pt->x -= o.x;
  pt->y -= o.y;
  return TRUE;
}

// Null and the desktop both mean screen coordinates. From a client origin of (100, 50) to one of
// (30, 20) the shift is (70, 30), so (5, 5) becomes (75, 35). The shift is returned with x in the
// low word and y in the high word, each cut to 16 bits.
int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT n) {
  POINT a = (from && from != GetDesktopWindow()) ? client_origin_screen(from) : POINT{0, 0};
  POINT b = (to && to != GetDesktopWindow()) ? client_origin_screen(to) : POINT{0, 0};
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < n; ++i) {
    pts[i].x += dx;
    pts[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)),
                  static_cast<WORD>(static_cast<SHORT>(dy)));
}

// Grows a client rectangle to the window rectangle around it: insets of 4, 23, 4 and 4 turn {0, 0,
// 200, 100} into {-4, -23, 204, 104}. Scroll bar styles are masked out, so the caller must add
// room for them.
BOOL AdjustWindowRectEx(LPRECT r, DWORD style, BOOL menu, DWORD ex_style) {
  if (!r) return FALSE;
  // WS_CAPTION is two bits, one of them WS_BORDER, so both are compared; a mere border must not
  // count as a caption.
  if ((style & WS_CAPTION) == WS_CAPTION && !(style & WS_CHILD)) ex_style |= WS_EX_WINDOWEDGE;
  RECT in = nonclient_insets(style & ~(WS_VSCROLL | WS_HSCROLL), ex_style, menu, false);
  r->left -= in.left;
  r->top -= in.top;
  r->right += in.right;
  r->bottom += in.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT r, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(r, style, menu, 0);
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* p) {
  auto w = find(hwnd);
  if (!w || !p) return FALSE;
  p->flags = 0;
  // Minimized is tested first because a window can carry both flags.
  p->showCmd = w->minimized              ? SW_SHOWMINIMIZED
               : w->maximized            ? SW_SHOWMAXIMIZED
               : (w->style & WS_VISIBLE) ? SW_SHOWNORMAL
                                         : SW_HIDE;
  // While maximized, `rect` holds the full-screen rectangle, so the saved one is reported.
  p->rcNormalPosition = w->maximized ? w->normal_rect : w->rect;
  p->ptMinPosition = POINT{-1, -1};
  p->ptMaxPosition = POINT{-1, -1};
  return TRUE;
}
