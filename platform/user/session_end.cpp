/*
 * The end of the machine's session closes every window: each top-level window of this process
 * is told the session ends and destroyed on its own thread, and the threads' loops are asked
 * to quit, as the programs would be when the platform logs off or restarts.
 */
#include "user/session_end.h"

#include <vector>

#include "user/window_manager.h"
#include "w32/session.h"
#include "w32/wm.h"

namespace w32::user {
namespace {

UINT end_session_message() {
  static UINT id = RegisterWindowMessageA("W32EndSession");
  return id;
}

}  // namespace

void on_session_end(UINT) {
  std::vector<HWND> tops;
  {
    std::lock_guard<std::recursive_mutex> g(state().mu);
    tops = state().top_level;
  }
  for (HWND t : tops) PostMessageA(t, end_session_message(), 0, 0);
}

// Called by DispatchMessage for the request above, on the window's thread.
bool handle_end_session(const MSG& m) {
  if (m.message != end_session_message()) return false;
  if (IsWindow(m.hwnd)) {
    SendMessageA(m.hwnd, WM_ENDSESSION, TRUE, 0);
    DestroyWindow(m.hwnd);
  }
  bool any_left = false;
  {
    std::lock_guard<std::recursive_mutex> g(state().mu);
    for (HWND t : state().top_level)
      if (auto w = find(t); w && w->thread == current_thread()) any_left = true;
  }
  if (!any_left) PostQuitMessage(0);
  return true;
}

}  // namespace w32::user
