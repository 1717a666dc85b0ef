/*
 * Input from a display host (or a test) becomes the platform's messages: hit testing,
 * activation on click, client or non-client mouse messages, double clicks for classes that ask
 * for them, capture, keys and characters to the focus window, and what the real desktop did to
 * a window (activated, moved or closed it). Messages are posted to each window's own thread,
 * never handled on the host's.
 */
#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "user/focus.h"
#include "user/internal.h"
#include "user/message_queue.h"
#include "user/window_manager.h"
#include "w32/clock.h"

namespace w32::user {
namespace {

using Button = HostInput::Button;

struct InputState {
  std::mutex mu;
  HWND last_down_window = nullptr;
  Button last_down_button = Button::Left;
  uint64_t last_down_time = 0;
  POINT last_down_pt{0, 0};
  bool buttons[3] = {false, false, false};
};
InputState& input() {
  static InputState* s = new InputState;
  return *s;
}

WPARAM mouse_keys() {
  InputState& in = input();
  WPARAM k = 0;
  if (in.buttons[0]) k |= MK_LBUTTON;
  if (in.buttons[1]) k |= MK_RBUTTON;
  if (in.buttons[2]) k |= MK_MBUTTON;
  if (GetAsyncKeyState(VK_SHIFT) & 0x8000) k |= MK_SHIFT;
  if (GetAsyncKeyState(VK_CONTROL) & 0x8000) k |= MK_CONTROL;
  return k;
}

// The window under the point, or the capture window; and the hit-test code it reports.
HWND target_at(POINT pt, LRESULT* hit) {
  HWND capture = GetCapture();
  if (capture) {
    *hit = HTCLIENT;
    return capture;
  }
  HWND h = WindowFromPoint(pt);
  if (!h) return nullptr;
  *hit = SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
  // Disabled windows pass their clicks to nobody; transparent ones to their parent.
  while (h && *hit == HTTRANSPARENT) {
    h = GetParent(h);
    if (h) *hit = SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
  }
  return h;
}

void post_mouse(HWND h, LRESULT hit, UINT client_msg, UINT nc_msg, POINT pt, WPARAM keys) {
  if (!h) return;
  if (hit == HTCLIENT) {
    POINT c = pt;
    ScreenToClient(h, &c);
    PostMessageA(h, client_msg, keys, MAKELPARAM(c.x, c.y));
  } else if (nc_msg) {
    PostMessageA(h, nc_msg, static_cast<WPARAM>(hit), MAKELPARAM(pt.x, pt.y));
  }
}

void mouse_move(int x, int y) {
  POINT pt{x, y};
  set_cursor_pos(pt);
  LRESULT hit = HTNOWHERE;
  HWND h = target_at(pt, &hit);
  if (!h) return;
  if (hit != HTERROR && hit != HTNOWHERE)
    PostMessageA(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(hit, WM_MOUSEMOVE));
  post_mouse(h, hit, WM_MOUSEMOVE, WM_NCMOUSEMOVE, pt, mouse_keys());
}

void mouse_button(int x, int y, Button button, bool down) {
  POINT pt{x, y};
  set_cursor_pos(pt);
  InputState& in = input();
  {
    std::lock_guard<std::mutex> g(in.mu);
    in.buttons[static_cast<int>(button)] = down;
  }
  set_key_state(button == Button::Left    ? VK_LBUTTON
                : button == Button::Right ? VK_RBUTTON
                                          : VK_MBUTTON,
                down);
  LRESULT hit = HTNOWHERE;
  HWND h = target_at(pt, &hit);
  if (!h) return;
  if (down && !GetCapture()) {
    HWND top = GetAncestor(h, GA_ROOT);
    if (top && top != GetActiveWindow() && IsWindowEnabled(top)) {
      LRESULT ma = SendMessageA(h, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                MAKELPARAM(hit, WM_LBUTTONDOWN));
      if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) {
        // Activation runs on the window's own thread, when it retrieves this request.
        PostMessageA(top, activate_request_message(), 0, 0);
      }
      if (ma == MA_ACTIVATEANDEAT) return;
    }
  }
  if (!IsWindowEnabled(h)) return;
  UINT client_msg = 0, nc_msg = 0;
  switch (button) {
    case Button::Left:
      client_msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      nc_msg = down ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP;
      break;
    case Button::Right:
      client_msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      nc_msg = down ? WM_NCRBUTTONDOWN : WM_NCRBUTTONUP;
      break;
    case Button::Middle:
      client_msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      break;
  }
  if (down) {
    uint64_t now = w32::clock::now_ms();
    std::lock_guard<std::mutex> g(in.mu);
    bool dbl = in.last_down_window == h && in.last_down_button == button &&
               now - in.last_down_time <= GetDoubleClickTime() &&
               std::abs(pt.x - in.last_down_pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
               std::abs(pt.y - in.last_down_pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
    auto w = find(h);
    bool wants_dbl = w && (w->cls->style & CS_DBLCLKS);
    if (dbl && (wants_dbl || hit != HTCLIENT)) {
      client_msg = button == Button::Left    ? WM_LBUTTONDBLCLK
                   : button == Button::Right ? WM_RBUTTONDBLCLK
                                             : WM_MBUTTONDBLCLK;
      if (button == Button::Left) nc_msg = WM_NCLBUTTONDBLCLK;
      in.last_down_window = nullptr;
    } else {
      in.last_down_window = h;
      in.last_down_button = button;
      in.last_down_time = now;
      in.last_down_pt = pt;
    }
  }
  post_mouse(h, hit, client_msg, nc_msg, pt, mouse_keys());
}

void mouse_wheel(int x, int y, int notches) {
  POINT pt{x, y};
  set_cursor_pos(pt);
  // The window under the pointer scrolls, as a desktop user expects; the default window
  // procedure hands it on to the parents until one does.
  LRESULT hit = HTNOWHERE;
  HWND h = target_at(pt, &hit);
  if (!h || !IsWindowEnabled(h)) h = GetFocus();
  if (!h) return;
  const int delta = std::clamp(notches, -100, 100) * WHEEL_DELTA;
  PostMessageA(h, WM_MOUSEWHEEL, MAKEWPARAM(mouse_keys(), static_cast<WORD>(delta)),
               MAKELPARAM(x, y));
}

// Keys go to the focus; with none, to the active window, which handles its own accelerators.
HWND keyboard_target() {
  HWND h = GetFocus();
  return h ? h : GetActiveWindow();
}

void key(int vk, bool down) {
  set_key_state(vk, down);
  HWND h = keyboard_target();
  if (!h) return;
  bool alt = (GetAsyncKeyState(VK_MENU) & 0x8000) && vk != VK_MENU;
  UINT msg = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  LPARAM lp = 1 | (down ? 0 : (3 << 30)) | (alt ? (1 << 29) : 0);
  PostMessageA(h, msg, static_cast<WPARAM>(vk), lp);
}

void text(std::string_view s) {
  HWND h = keyboard_target();
  if (!h) return;
  for (unsigned char c : s) PostMessageA(h, WM_CHAR, c, 1);
}

}  // namespace

void host_input(const HostInput& in) {
  switch (in.kind) {
    case HostInput::Kind::MouseMove:
      mouse_move(in.pt.x, in.pt.y);
      break;
    case HostInput::Kind::MouseButton:
      mouse_button(in.pt.x, in.pt.y, in.button, in.down);
      break;
    case HostInput::Kind::MouseWheel:
      mouse_wheel(in.pt.x, in.pt.y, in.value);
      break;
    case HostInput::Kind::Key:
      key(in.value, in.down);
      break;
    case HostInput::Kind::Text:
      text(in.text);
      break;
    case HostInput::Kind::Activate:
      // Activation runs on the window's own thread, when it retrieves this request.
      PostMessageA(in.hwnd, activate_request_message(), 0, 0);
      break;
    case HostInput::Kind::Move:
      PostMessageA(in.hwnd, move_request_message(), 0, MAKELPARAM(in.pt.x, in.pt.y));
      break;
    case HostInput::Kind::Close:
      PostMessageA(in.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
  }
}

}  // namespace w32::user
