/*
 * The toolbar under the mouse: the hot button of a flat toolbar (noticed leaving by a short
 * poll, as nothing tells a window that the mouse has left it), pressing with capture so that
 * releasing outside the button cancels, check buttons and groups, drop-down buttons, the
 * click's WM_COMMAND to the parent, and the mouse messages the tooltip needs to see.
 */
#include "comctl/toolbar.h"

namespace w32::comctl::toolbar {

namespace {

void relay(State& s, UINT msg, WPARAM w, LPARAM l) {
  if (!s.tooltip) return;
  MSG m{};
  m.hwnd = s.hwnd;
  m.message = msg;
  m.wParam = w;
  m.lParam = l;
  GetCursorPos(&m.pt);
  SendMessageA(s.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

bool clickable(const State& s, int i) {
  if (i < 0 || i >= static_cast<int>(s.buttons.size())) return false;
  const Button& b = s.buttons[static_cast<size_t>(i)];
  return !(b.style & TBSTYLE_SEP) && (b.state & TBSTATE_ENABLED) && !(b.state & TBSTATE_HIDDEN);
}

void invalidate(State& s, int i) {
  if (i >= 0 && i < static_cast<int>(s.buttons.size()))
    InvalidateRect(s.hwnd, &s.buttons[static_cast<size_t>(i)].rect, TRUE);
}

bool on_arrow(const State& s, const Button& b, POINT p) {
  if (!(b.style & BTNS_DROPDOWN)) return false;
  if (b.style & BTNS_WHOLEDROPDOWN) return true;
  if (!(s.ex_style & TBSTYLE_EX_DRAWDDARROWS)) return true;
  return p.x >= b.rect.right - kDropArrowWidth;
}

// TBN_DROPDOWN: the parent shows its menu while the button looks pressed.
LRESULT drop_down(State& s, int i) {
  Button& b = s.buttons[static_cast<size_t>(i)];
  b.state |= TBSTATE_PRESSED;
  invalidate(s, i);
  UpdateWindow(s.hwnd);
  NMTOOLBARA nm{};
  nm.iItem = b.command;
  nm.rcButton = b.rect;
  HWND self = s.hwnd;
  LRESULT r = notify(s, nm.hdr, TBN_DROPDOWN);
  // The parent may have destroyed the toolbar from its menu.
  if (!IsWindow(self)) return TBDDRET_NODEFAULT;
  if (i < static_cast<int>(s.buttons.size())) {
    s.buttons[static_cast<size_t>(i)].state &= ~TBSTATE_PRESSED;
    invalidate(s, i);
  }
  return r;
}

void begin_press(State& s, int i) {
  s.pressed = i;
  s.pressed_inside = true;
  s.buttons[static_cast<size_t>(i)].state |= TBSTATE_PRESSED;
  invalidate(s, i);
  SetCapture(s.hwnd);
}

void click(State& s, int i) {
  Button& b = s.buttons[static_cast<size_t>(i)];
  if (b.style & TBSTYLE_CHECK) {
    bool group = (b.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
    // A checked group button stays checked; only another of the group clears it.
    bool now = group ? true : !(b.state & TBSTATE_CHECKED);
    SendMessageA(s.hwnd, TB_CHECKBUTTON, static_cast<WPARAM>(b.command), now);
  }
  HWND target = notify_target(s);
  if (target)
    SendMessageA(target, WM_COMMAND, MAKEWPARAM(b.command, 0 /* BN_CLICKED */),
                 reinterpret_cast<LPARAM>(s.hwnd));
}

}  // namespace

void set_hot(State& s, int index, DWORD flags) {
  if (index == s.hot) return;
  NMTBHOTITEM nm{};
  nm.idOld = s.hot >= 0 ? s.buttons[static_cast<size_t>(s.hot)].command : 0;
  nm.idNew = index >= 0 ? s.buttons[static_cast<size_t>(index)].command : 0;
  nm.dwFlags = flags | (s.hot < 0 ? HICF_ENTERING : 0) | (index < 0 ? HICF_LEAVING : 0);
  if (notify(s, nm.hdr, TBN_HOTITEMCHANGE) != 0) return;
  invalidate(s, s.hot);
  s.hot = index;
  invalidate(s, s.hot);
  if (s.hot >= 0 && !s.leave_timer) {
    SetTimer(s.hwnd, kLeaveTimer, 100, nullptr);
    s.leave_timer = true;
  }
}

void on_leave_timer(State& s) {
  if (s.pressed >= 0) return;
  POINT p;
  GetCursorPos(&p);
  int under = -1;
  if (WindowFromPoint(p) == s.hwnd) {
    ScreenToClient(s.hwnd, &p);
    under = hit_test(s, p);
    if (!clickable(s, under)) under = -1;
  }
  if (under != s.hot) set_hot(s, under, HICF_MOUSE);
  if (s.hot < 0) {
    KillTimer(s.hwnd, kLeaveTimer);
    s.leave_timer = false;
    if (s.tooltip) SendMessageA(s.tooltip, TTM_POP, 0, 0);
  }
}

LRESULT on_mouse(State& s, UINT msg, WPARAM w, LPARAM l) {
  POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
  if (msg != WM_CAPTURECHANGED) relay(s, msg, w, l);
  switch (msg) {
    case WM_MOUSEMOVE: {
      if (s.pressed >= 0) {
        Button& b = s.buttons[static_cast<size_t>(s.pressed)];
        bool inside = PtInRect(&b.rect, p) != FALSE;
        if (inside != s.pressed_inside) {
          s.pressed_inside = inside;
          if (inside)
            b.state |= TBSTATE_PRESSED;
          else
            b.state &= ~TBSTATE_PRESSED;
          invalidate(s, s.pressed);
        }
        return 0;
      }
      if (style_of(s) & (TBSTYLE_FLAT | TBSTYLE_LIST)) {
        int i = hit_test(s, p);
        set_hot(s, clickable(s, i) ? i : -1, HICF_MOUSE);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      int i = hit_test(s, p);
      if (!clickable(s, i)) return 0;
      const Button& b = s.buttons[static_cast<size_t>(i)];
      if (on_arrow(s, b, p)) {
        bool separate_arrow =
            (s.ex_style & TBSTYLE_EX_DRAWDDARROWS) && !(b.style & BTNS_WHOLEDROPDOWN);
        LRESULT r = drop_down(s, i);
        // Without an arrow of its own the button may still act as a plain one.
        if (separate_arrow || r != TBDDRET_TREATPRESSED) return 0;
        if (!clickable(s, i)) return 0;
      }
      begin_press(s, i);
      return 0;
    }
    case WM_LBUTTONUP: {
      if (s.pressed < 0) return 0;
      int i = s.pressed;
      s.pressed = -1;
      if (GetCapture() == s.hwnd) ReleaseCapture();
      Button& b = s.buttons[static_cast<size_t>(i)];
      bool inside = PtInRect(&b.rect, p) != FALSE;
      b.state &= ~TBSTATE_PRESSED;
      invalidate(s, i);
      if (inside && clickable(s, i)) click(s, i);
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (s.pressed >= 0 && reinterpret_cast<HWND>(l) != s.hwnd) {
        s.buttons[static_cast<size_t>(s.pressed)].state &= ~TBSTATE_PRESSED;
        invalidate(s, s.pressed);
        s.pressed = -1;
      }
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return DefWindowProcA(s.hwnd, msg, w, l);
  }
  return 0;
}

}  // namespace w32::comctl::toolbar
