/*
 * Window timers. WM_TIMER is not queued: a thread's message retrieval makes one when a timer
 * of that thread has fallen due and nothing else is waiting, as the platform does, so timers
 * never pile up behind a busy loop. Due times are on the machine's clock; the earliest due
 * timer goes first, ties in the order they were set.
 */
#include "user/timers.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "user/message_queue.h"
#include "user/window_manager.h"
#include "w32/clock.h"

namespace w32::user {
namespace {

constexpr UINT kMinimumElapse = 10;  // the platform's USER_TIMER_MINIMUM

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  uint64_t due;
  uint64_t seq;
  DWORD thread;
};

struct Timers {
  std::mutex mu;
  std::vector<Timer> list;
  uint64_t seq = 0;
  UINT_PTR next_thread_id = 1;
};
Timers& timers() {
  static Timers* t = new Timers;
  return *t;
}

}  // namespace

std::optional<uint64_t> next_due_timer(DWORD thread) {
  Timers& t = timers();
  std::lock_guard<std::mutex> g(t.mu);
  std::optional<uint64_t> best;
  for (const Timer& tm : t.list)
    if (tm.thread == thread && (!best || tm.due < *best)) best = tm.due;
  return best;
}

bool take_due_timer(DWORD thread, HWND filter, MSG* out, bool remove) {
  Timers& t = timers();
  uint64_t now = w32::clock::now_ms();
  std::lock_guard<std::mutex> g(t.mu);
  Timer* best = nullptr;
  for (Timer& tm : t.list) {
    if (tm.thread != thread || tm.due > now) continue;
    if (filter && tm.hwnd != filter) continue;
    if (!best || tm.due < best->due || (tm.due == best->due && tm.seq < best->seq)) best = &tm;
  }
  if (!best) return false;
  *out = MSG{};
  out->hwnd = best->hwnd;
  out->message = WM_TIMER;
  out->wParam = best->id;
  out->lParam = reinterpret_cast<LPARAM>(best->proc);
  if (remove) {
    best->due = now + best->elapse;
    best->seq = ++t.seq;
  }
  return true;
}

void kill_window_timers(HWND hwnd) {
  Timers& t = timers();
  std::lock_guard<std::mutex> g(t.mu);
  t.list.erase(std::remove_if(t.list.begin(), t.list.end(),
                              [&](const Timer& tm) { return tm.hwnd == hwnd; }),
               t.list.end());
}

void reset_timers() {
  Timers& t = timers();
  std::lock_guard<std::mutex> g(t.mu);
  t.list.clear();
}

}  // namespace w32::user

using namespace w32::user;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  DWORD thread = current_thread();
  if (hwnd) {
    auto w = find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    thread = w->thread;
  }
  if (elapse < kMinimumElapse) elapse = kMinimumElapse;
  Timers& t = timers();
  UINT_PTR result;
  {
    std::lock_guard<std::mutex> g(t.mu);
    if (!hwnd) {
      // Timers without a window get an id of their own unless an existing one is re-set.
      bool exists = std::any_of(t.list.begin(), t.list.end(), [&](const Timer& tm) {
        return !tm.hwnd && tm.id == id && tm.thread == thread;
      });
      if (!exists) id = 0x7FFF0000 + t.next_thread_id++;
    }
    uint64_t due = w32::clock::now_ms() + elapse;
    auto it = std::find_if(t.list.begin(), t.list.end(),
                           [&](const Timer& tm) { return tm.hwnd == hwnd && tm.id == id; });
    if (it != t.list.end()) {
      it->elapse = elapse;
      it->proc = proc;
      it->due = due;
      it->seq = ++t.seq;
    } else {
      t.list.push_back(Timer{hwnd, id, elapse, proc, due, ++t.seq, thread});
    }
    result = hwnd ? (id ? id : 1) : id;
  }
  wake_thread(thread);
  return result;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  Timers& t = timers();
  std::lock_guard<std::mutex> g(t.mu);
  auto it = std::find_if(t.list.begin(), t.list.end(),
                         [&](const Timer& tm) { return tm.hwnd == hwnd && tm.id == id; });
  if (it == t.list.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  t.list.erase(it);
  return TRUE;
}
