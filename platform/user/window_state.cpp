/*
 * The window table and the geometry every other part of the window manager derives from.
 */
#include <sys/syscall.h>
#include <unistd.h>

#include "user/message_trace.h"
#include "user/session_end.h"
#include "user/window_manager.h"
#include "w32/machine.h"
#include "w32/session.h"

namespace w32::user {

// Holds the process's one window State and derives screen geometry from it. Lookups go through
// find() under the state's recursive mutex; screen_rect() and client_origin_screen() call each
// other to climb the parent chain, re-entering that mutex at each step. call_proc() is the way
// from a handle to its window procedure. When the machine is reopened, the listener that state()
// registers empties the timers, hooks, windows and queues in turn.
static void on_machine_reopen() {
  reset_timers();
  reset_hooks();
  reset_windows();
  reset_queues();
}

// The static initialiser runs once even when threads race here, so each listener is registered a
// single time.
State& state() {
  static State* s = [] {
    auto* st = new State;  // never destroyed: other threads may still post during exit
    w32::machine::add_reopen_listener(on_machine_reopen);
    w32::session::add_end_listener(on_session_end);
    return st;
  }();
  return *s;
}

WindowPtr find(HWND hwnd) {
  if (!hwnd) return nullptr;
  State& st = state();
  std::lock_guard<std::recursive_mutex> g(st.mu);
  auto it = st.windows.find(hwnd);
  return it == st.windows.end() ? nullptr : it->second;
}

DWORD current_thread() {
  thread_local DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
  return id;
}

RECT nonclient_insets(DWORD style, DWORD ex_style, bool has_menu, bool is_child) {
  RECT r{0, 0, 0, 0};
  int frame = 0;
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a bare
  // border would otherwise count as a caption.
  bool caption = (style & WS_CAPTION) == WS_CAPTION;
  if (style & WS_THICKFRAME)
    frame = GetSystemMetrics(SM_CXFRAME);
  else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME))
    frame = GetSystemMetrics(SM_CXDLGFRAME);
  else if (style & WS_BORDER)
    frame = GetSystemMetrics(SM_CXBORDER);
  r.left = r.right = r.top = r.bottom = frame;
  if (ex_style & WS_EX_CLIENTEDGE) {
    r.left += 2;
    r.right += 2;
    r.top += 2;
    r.bottom += 2;
  }
  if (ex_style & WS_EX_STATICEDGE) {
    r.left += 1;
    r.right += 1;
    r.top += 1;
    r.bottom += 1;
  }
  if (caption)
    r.top += (ex_style & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION)
                                           : GetSystemMetrics(SM_CYCAPTION);
  if (has_menu && !is_child) r.top += GetSystemMetrics(SM_CYMENU);
  if (style & WS_VSCROLL) r.right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) r.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return r;
}

RECT screen_rect(HWND hwnd) {
  State& st = state();
  std::lock_guard<std::recursive_mutex> g(st.mu);
  auto w = find(hwnd);
  if (!w) return RECT{};
  RECT r = w->rect;
  // A child's rect is relative to its parent's client area: left 10 in a top-level parent at 100
  // with client.left 4 gives 114.
  if (w->parent) {
    POINT o = client_origin_screen(w->parent);
    OffsetRect(&r, o.x, o.y);
  }
  return r;
}

POINT client_origin_screen(HWND hwnd) {
  State& st = state();
  std::lock_guard<std::recursive_mutex> g(st.mu);
  auto w = find(hwnd);
  if (!w) return POINT{0, 0};
  RECT r = screen_rect(hwnd);
  return POINT{r.left + w->client.left, r.top + w->client.top};
}

HWND top_level_of(HWND hwnd) {
  State& st = state();
  std::lock_guard<std::recursive_mutex> g(st.mu);
  auto w = find(hwnd);
  while (w && w->parent) w = find(w->parent);
  return w ? w->hwnd : nullptr;
}

LRESULT call_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (trace_messages()) trace_message(hwnd, msg, wp, lp);
  WNDPROC proc;
  {
    // The procedure is copied out and the window pointer dropped before the call, so find()'s lock
    // is not held while it runs.
    auto w = find(hwnd);
    if (!w) return 0;
    proc = w->proc;
  }
  return proc ? proc(hwnd, msg, wp, lp) : DefWindowProcA(hwnd, msg, wp, lp);
}

void reset_windows() {
  State& st = state();
  std::lock_guard<std::recursive_mutex> g(st.mu);
  st.windows.clear();
  st.top_level.clear();
  st.focus = st.active = st.capture = nullptr;
  // System classes survive the reset; erase() returns the next iterator, so the loop advances in
  // one branch only.
  for (auto it = st.classes.begin(); it != st.classes.end();) {
    if (it->second->system)
      ++it;
    else
      it = st.classes.erase(it);
  }
}

}  // namespace w32::user
