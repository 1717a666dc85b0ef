/*
 * Windows hooks. Only the mouse hook has callers: it sees every mouse message its thread
 * retrieves, before the window does, and may swallow it.
 */
#include "user/hooks.h"

#include <algorithm>
#include <vector>

#include "user/window_manager.h"

namespace w32::user {
namespace {

// Keeps one process-wide list of installed hooks and runs their procedures. SetWindowsHookExA puts
// a new hook at the front, and call_mouse_hooks calls just the front matching one; older hooks run
// when that procedure passes the event on through CallNextHookEx. The mutex guards the list and
// the handle counter. It is released before a hook procedure runs, because the procedure may call
// back into these functions and the mutex is not recursive.
struct Hook {
  HHOOK handle;
  int type;
  HOOKPROC proc;
  DWORD thread;  // 0: every thread
};

struct Hooks {
  std::mutex mu;
  std::vector<Hook> list;  // most recently installed first
  uintptr_t next = 0x50010;
};
Hooks& hooks() {
  static Hooks* h = new Hooks;
  return *h;
}

std::vector<Hook> chain(int type, DWORD thread) {
  Hooks& h = hooks();
  std::lock_guard<std::mutex> g(h.mu);
  std::vector<Hook> out;
  for (const Hook& k : h.list)
    if (k.type == type && (k.thread == 0 || k.thread == thread)) out.push_back(k);
  return out;
}

}  // namespace

bool call_mouse_hooks(const MSG& m, bool remove) {
  auto c = chain(WH_MOUSE, current_thread());
  if (c.empty()) return false;
  MOUSEHOOKSTRUCT mh{};
  mh.pt = m.pt;
  mh.hwnd = m.hwnd;
  mh.wHitTestCode = HTCLIENT;
  // HC_NOREMOVE tells the procedure that the message was peeked at and stays in the queue.
  return c.front().proc(remove ? HC_ACTION : HC_NOREMOVE, m.message,
                        reinterpret_cast<LPARAM>(&mh)) != 0;
}

void reset_hooks() {
  Hooks& h = hooks();
  std::lock_guard<std::mutex> g(h.mu);
  h.list.clear();
}

}  // namespace w32::user

using namespace w32::user;

HHOOK SetWindowsHookExA(int type, HOOKPROC proc, HINSTANCE, DWORD thread) {
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Hooks& h = hooks();
  std::lock_guard<std::mutex> g(h.mu);
  HHOOK handle = reinterpret_cast<HHOOK>(h.next);
  h.next += 2;
  h.list.insert(h.list.begin(), Hook{handle, type, proc, thread});
  return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  Hooks& h = hooks();
  std::lock_guard<std::mutex> g(h.mu);
  auto it =
      std::find_if(h.list.begin(), h.list.end(), [&](const Hook& k) { return k.handle == hook; });
  if (it == h.list.end()) {
    SetLastError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
  }
  h.list.erase(it);
  return TRUE;
}

// The handle marks the caller's place in the list: with A, B and C installed in that order,
// passing C's handle runs B if its type and thread match, otherwise A is tried. A handle that is
// no longer installed gives 0.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wp, LPARAM lp) {
  Hook next{};
  {
    Hooks& h = hooks();
    std::lock_guard<std::mutex> g(h.mu);
    auto it =
        std::find_if(h.list.begin(), h.list.end(), [&](const Hook& k) { return k.handle == hook; });
    if (it == h.list.end()) return 0;
    int type = it->type;
    DWORD me = current_thread();
    for (++it; it != h.list.end(); ++it)
      if (it->type == type && (it->thread == 0 || it->thread == me)) {
        next = *it;
        break;
      }
  }
  return next.proc ? next.proc(code, wp, lp) : 0;
}
