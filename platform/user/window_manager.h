/*
 * The window manager's state: classes, windows, the z-order of top-level windows, focus,
 * activation and capture. One process-wide table under one recursive lock; window procedures
 * are always called with the lock released, so a procedure may create, destroy or message any
 * window, and a SendMessage to another thread never waits while holding it.
 */
#ifndef W32_USER_WINDOW_MANAGER_H
#define W32_USER_WINDOW_MANAGER_H

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "w32/kernel.h"
#include "w32/user.h"

namespace w32::gdi {
struct Surface;
}

namespace w32::user {

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int cls_extra = 0;
  int wnd_extra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON icon_small = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menu_name;
  std::vector<uint8_t> extra;
  bool system = false;  // built-in control classes survive a machine reset
};

struct Window {
  HWND hwnd = nullptr;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  std::string text;
  HWND parent = nullptr;  // child windows only; top-level windows have none
  HWND owner = nullptr;
  std::vector<HWND> children;  // z-order, topmost first
  RECT rect{};                 // window rectangle: parent-client coordinates, or screen
  RECT client{};               // client rectangle relative to the window rectangle's origin
  HMENU menu = nullptr;        // menu bar of a top-level window
  UINT_PTR id = 0;             // control id of a child window
  HINSTANCE instance = nullptr;
  LONG_PTR user_data = 0;
  std::vector<uint8_t> extra;
  DWORD thread = 0;
  bool destroying = false;
  bool minimized = false;
  bool maximized = false;
  // A top-level window whose place the program chose (not CW_USEDEFAULT, or moved since):
  // a window manager of the real desktop places only the others.
  bool placed = false;
  RECT normal_rect{};
  // Painting state.
  bool update_pending = false;
  bool erase_pending = false;
  bool nc_pending = false;
  bool in_paint = false;
  RECT update{};
  std::shared_ptr<gdi::Surface> surface;
  std::map<std::string, HANDLE> props;
};

using WindowPtr = std::shared_ptr<Window>;

struct State {
  std::recursive_mutex mu;
  std::map<HWND, WindowPtr> windows;
  std::vector<HWND> top_level;                                  // z-order, topmost first
  std::map<std::string, std::shared_ptr<WindowClass>> classes;  // by folded name
  ATOM next_atom = 0xC000;
  uintptr_t next_handle = 0x10020;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  HCURSOR cursor = nullptr;
  POINT cursor_pos{0, 0};
};

State& state();

// The window, or null when the handle names no live window.
WindowPtr find(HWND hwnd);
// The calling thread's id as the window manager records it.
DWORD current_thread();
std::string fold(std::string_view s);

// Geometry helpers (caller need not hold the lock).
RECT screen_rect(HWND hwnd);            // window rectangle on the screen
POINT client_origin_screen(HWND hwnd);  // top-left of the client area on the screen
RECT nonclient_insets(DWORD style, DWORD ex_style, bool has_menu, bool is_child);
HWND top_level_of(HWND hwnd);

// Moves a top-level window where the real desktop put it: the move is not the program's, so
// the window stays as placed or unplaced as it was.
void follow_desktop_move(HWND hwnd, POINT to);

// Calls the window's procedure with the lock released.
LRESULT call_proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l);

// Marks an area of the window (client coordinates) as needing paint; null = all of it.
void invalidate(HWND hwnd, const RECT* rect, bool erase, bool frame);

// Called when the machine is reopened: forgets every window and timer.
void reset_windows();
void reset_timers();
void reset_queues();
void reset_hooks();

}  // namespace w32::user

#endif
