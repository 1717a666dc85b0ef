/*
 * A trace of the messages a person's actions turn into, for looking at a running program from
 * outside (and for the tests that run programs as their own processes): W32_TRACE=messages
 * writes one line per command, shown window, activation, focus change, top-level window's new
 * title and session end to standard error.
 */
#include "user/message_trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "user/window_manager.h"

namespace w32::user {

bool trace_messages() {
  static const bool on = [] {
    const char* v = std::getenv("W32_TRACE");
    return v && std::strstr(v, "messages") != nullptr;
  }();
  return on;
}

void trace_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const char* name = nullptr;
  switch (msg) {
    case WM_COMMAND:
      name = "WM_COMMAND";
      break;
    case WM_SHOWWINDOW:
      name = "WM_SHOWWINDOW";
      break;
    case WM_QUERYENDSESSION:
      name = "WM_QUERYENDSESSION";
      break;
    case WM_ENDSESSION:
      name = "WM_ENDSESSION";
      break;
    case WM_SETFOCUS:
      name = "WM_SETFOCUS";
      break;
    case WM_KILLFOCUS:
      name = "WM_KILLFOCUS";
      break;
    case WM_ACTIVATE:
      name = "WM_ACTIVATE";
      break;
    case WM_SETTEXT:
      name = "WM_SETTEXT";
      break;
    default:
      return;
  }
  std::string title;
  {
    std::lock_guard<std::recursive_mutex> g(state().mu);
    if (auto w = find(hwnd)) title = w->text;
  }
  // A new title is the one the window will have.
  if (msg == WM_SETTEXT) {
    if (auto w = find(hwnd); w && !w->parent && lp)
      title = reinterpret_cast<const char*>(lp);
    else
      return;
    lp = 0;
  }
  // The window's handle after its title: a window is activated before it takes its caption.
  std::fprintf(stderr, "w32 trace: %s %lu %ld to \"%s\" (%lu)\n", name,
               static_cast<unsigned long>(wp), static_cast<long>(lp), title.c_str(),
               static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hwnd)));
  std::fflush(stderr);
}

}  // namespace w32::user
