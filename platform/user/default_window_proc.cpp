/*
 * DefWindowProcA: what a window does with a message its procedure passes on.
 */
#include <algorithm>
#include <cstring>

#include "kernel/internal.h"
#include "user/controls/scroll_bars.h"
#include "user/menu_internal.h"
#include "user/nonclient.h"
#include "user/window_manager.h"
#include "w32/winhelp.h"

using namespace w32::user;

// Looks the window up once and holds it for the whole call, so a case that destroys the window can
// still finish. An unknown handle answers 0. Several cases send further messages rather than act
// directly, which lets the window's own procedure step in.
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto w = find(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
      // A name below 64K is a resource id, not a pointer, and must not be read as text.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE:
      return default_nccalcsize(hwnd, lp);
    case WM_NCHITTEST: {
      // The frame's scroll bars belong to any window with WS_VSCROLL or WS_HSCROLL.
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      return w32::controls::hit_test_scroll_bars(hwnd, pt, default_nchittest(hwnd, pt));
    }
    case WM_NCPAINT:
      default_ncpaint(hwnd);
      w32::controls::paint_frame_scroll_bars(hwnd);
      return 0;
    case WM_NCLBUTTONDOWN:
      if (wp == HTVSCROLL || wp == HTHSCROLL) {
        w32::controls::track_frame_scroll_bar(hwnd, wp, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
      }
      [[fallthrough]];
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK: {
      LRESULT r;
      // r is read only when the call reports the message as handled.
      if (default_nc_mouse(hwnd, msg, wp, lp, &r)) return r;
      return 0;
    }
    case WM_NCACTIVATE:
      invalidate(hwnd, nullptr, false, true);
      return TRUE;
    case WM_SETTEXT: {
      {
        std::lock_guard<std::recursive_mutex> g(state().mu);
        w->text = lp ? reinterpret_cast<const char*>(lp) : "";
      }
      // WS_CAPTION covers two bits, so the full mask is compared; WS_BORDER alone means no title
      // to repaint.
      if ((w->style & WS_CAPTION) == WS_CAPTION) invalidate(hwnd, nullptr, false, true);
      return TRUE;
    }
    case WM_GETTEXT: {
      // Also guards the subtraction below: wp is unsigned, so a size of 0 would wrap to a huge
      // limit.
      if (!wp || !lp) return 0;
      char* buf = reinterpret_cast<char*>(lp);
      std::lock_guard<std::recursive_mutex> g(state().mu);
      // wp counts the terminating zero: a buffer of 6 takes at most 5 bytes of text and leaves
      // buf[5] for the zero.
      size_t n = w32::text::whole_characters(w->text, wp - 1);
      std::memcpy(buf, w->text.data(), n);
      buf[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
      std::lock_guard<std::recursive_mutex> g(state().mu);
      return static_cast<LRESULT>(w->text.size());
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits belong to the system: 0xF063 still counts as SC_CLOSE, 0xF060.
      switch (wp & 0xFFF0) {
        case SC_CLOSE:
          // Goes through WM_CLOSE so the procedure can refuse; the window is destroyed only if
          // that message reaches the default case.
          SendMessageA(hwnd, WM_CLOSE, 0, 0);
          return 0;
        case SC_MINIMIZE:
          ShowWindow(hwnd, SW_MINIMIZE);
          return 0;
        case SC_MAXIMIZE:
          ShowWindow(hwnd, SW_SHOWMAXIMIZED);
          return 0;
        case SC_RESTORE:
          ShowWindow(hwnd, SW_RESTORE);
          return 0;
      }
      return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
      if (!pos) return 0;
      if (!(pos->flags & SWP_NOMOVE)) {
        // WM_MOVE reports the client area's corner, not the frame's: left 100 with a client offset
        // of 4 gives 104.
        POINT o{w->rect.left + w->client.left, w->rect.top + w->client.top};
        SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(o.x, o.y));
      }
      if (!(pos->flags & SWP_NOSIZE)) {
        RECT c;
        GetClientRect(hwnd, &c);
        WPARAM kind = w->minimized ? SIZE_MINIMIZED : w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessageA(hwnd, WM_SIZE, kind, MAKELPARAM(c.right, c.bottom));
      }
      return 0;
    }
    case WM_ERASEBKGND:
      return default_erase_background(hwnd, reinterpret_cast<HDC>(wp));
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The empty pair validates the update region; without it WM_PAINT would keep coming back.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ACTIVATE:
      // A nonzero high word means the window is minimized, and it then takes no focus.
      if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) SetFocus(hwnd);
      return 0;
    case WM_MOUSEACTIVATE:
      if (w->parent) return SendMessageA(w->parent, WM_MOUSEACTIVATE, wp, lp);
      return MA_ACTIVATE;
    case WM_SETCURSOR:
      // The parent is asked first and can end the matter by answering nonzero, so the class cursor
      // is set only if it declines.
      if (w->parent && SendMessageA(w->parent, WM_SETCURSOR, wp, lp)) return TRUE;
      if (LOWORD(lp) == HTCLIENT) {
        SetCursor(w->cls->cursor);
        return TRUE;
      }
      return FALSE;
    case WM_SYSKEYDOWN:
      if (wp == VK_F4 && !w->parent) {
        // Posted, so closing starts after this key message has returned. A child's Alt+F4 goes to
        // menu_bar_key instead.
        PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
      }
      w32::menus::menu_bar_key(hwnd, msg, wp);
      return 0;
    case WM_KEYDOWN:
      // F1 asks for help on the window that has the keyboard.
      if (wp == VK_F1 && !(GetKeyState(VK_SHIFT) & 0x8000) && !(GetKeyState(VK_CONTROL) & 0x8000)) {
        HELPINFO hi{};
        hi.cbSize = sizeof hi;
        hi.iContextType = HELPINFO_WINDOW;
        hi.iCtrlId = GetDlgCtrlID(hwnd);
        hi.hItemHandle = hwnd;
        GetCursorPos(&hi.MousePos);
        SendMessageA(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
      }
      return 0;
    case WM_HELP:
      // Help climbs from a control through its parents and then to the owner, until some procedure
      // handles it.
      if (w->parent) return SendMessageA(w->parent, msg, wp, lp);
      if (w->owner) return SendMessageA(w->owner, msg, wp, lp);
      return 0;
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
      w32::menus::menu_bar_key(hwnd, msg, wp);
      return 0;
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      if (w->parent) return SendMessageA(w->parent, msg, wp, lp);
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_NOTIFYFORMAT:
      return 1;  // NFR_ANSI
    case WM_GETMINMAXINFO:
    case WM_SHOWWINDOW:
    default:
      return 0;
  }
}
