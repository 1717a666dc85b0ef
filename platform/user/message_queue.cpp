/*
 * Message queues, SendMessage across threads, and the retrieval order of the platform:
 * sent messages first, then posted ones, then WM_QUIT, WM_PAINT and WM_TIMER last.
 */
#include "user/message_queue.h"

#include <algorithm>
#include <map>
#include <vector>

#include "user/focus.h"
#include "user/hooks.h"
#include "user/paint_internal.h"
#include "user/session_end.h"
#include "user/timers.h"
#include "user/window_manager.h"
#include "w32/clock.h"
#include "w32/kernel.h"
#include "w32/wm.h"

namespace w32::user {
namespace {

// Holds weak pointers, so being listed here does not keep a queue alive after its thread has
// ended.
struct Registry {
  std::mutex mu;
  std::map<DWORD, std::weak_ptr<Queue>> queues;
};
Registry& registry() {
  // Allocated and not destroyed, so a QueueHolder destructor that runs late in process exit still
  // finds the mutex and the map.
  static Registry* r = new Registry;
  return *r;
}

// Owns the queue for the life of its thread; the destructor runs at thread exit. The queue leaves
// the registry first, so later lookups by thread id fail, and then the senders still waiting are
// released.
struct QueueHolder {
  std::shared_ptr<Queue> q;
  ~QueueHolder() {
    if (!q) return;
    {
      std::lock_guard<std::mutex> g(registry().mu);
      registry().queues.erase(q->thread);
    }
    // Senders still waiting on this thread get 0, as from a window that went away.
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
      std::lock_guard<std::mutex> g(q->mu);
      // Swapped out so that q->mu is released before any sender's mutex is taken; two queue locks
      // are not held together.
      pending.swap(q->incoming);
    }
    for (auto& sm : pending) {
      std::lock_guard<std::mutex> g(sm->sender->mu);
      sm->done = true;
      sm->sender->cv.notify_all();
    }
  }
};
thread_local QueueHolder t_queue;

std::mutex& idle_mutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}
w32::wm::IdleHandler& idle_handler() {
  static auto* h = new w32::wm::IdleHandler;
  return *h;
}

// filter_set: the filter window and its descendants, taken before the queue is locked (the
// window table's lock is never taken under a queue's lock).
bool matches(const MSG& m, const std::vector<HWND>* filter_set, UINT lo, UINT hi) {
  if (filter_set && std::find(filter_set->begin(), filter_set->end(), m.hwnd) == filter_set->end())
    return false;
  // A range of 0 to 0 means no range at all, as in the platform's API. Otherwise both ends are
  // included.
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

bool is_mouse(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCRBUTTONUP);
}

// Takes the window state's lock, so call it before locking a queue, not while holding one.
void stamp(MSG& m) {
  m.time = static_cast<DWORD>(w32::clock::now_ms());
  // The cursor position when the message was posted: for mouse input the host has just moved
  // the cursor there, so hooks see the point of the event.
  std::lock_guard<std::recursive_mutex> g(state().mu);
  m.pt = state().cursor_pos;
}

// One retrieval attempt without waiting.
bool get_once(MSG* out, HWND filter, UINT lo, UINT hi, UINT remove) {
  auto q = this_queue();
  // Sent messages are answered before the posted ones are looked at. Their procedures may post,
  // and the scan below then sees the result.
  process_incoming();
  std::vector<HWND> filter_set;
  if (filter) {
    filter_set.push_back(filter);
    EnumChildWindows(
        filter,
        [](HWND h, LPARAM lp) -> BOOL {
          reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&filter_set));
  }
  {
    std::unique_lock<std::mutex> g(q->mu);
    for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
      if (!matches(*it, filter ? &filter_set : nullptr, lo, hi)) continue;
      // Copied before the erase, which would leave the iterator and the element it names invalid.
      MSG m = *it;
      if (remove & PM_REMOVE) q->posted.erase(it);
      // The hooks run unlocked: the mutex is not recursive, and a hook that posts to this thread
      // would lock it again.
      g.unlock();
      if (is_mouse(m.message) && call_mouse_hooks(m, remove & PM_REMOVE)) {
        // The hook swallowed it; it is gone either way.
        if (!(remove & PM_REMOVE)) {
          std::lock_guard<std::mutex> g2(q->mu);
          // The queue may have changed while it was unlocked, so the old iterator is no use. The
          // message is looked up again by window, message and time, and the first match is
          // dropped.
          for (auto j = q->posted.begin(); j != q->posted.end(); ++j)
            if (j->hwnd == m.hwnd && j->message == m.message && j->time == m.time) {
              q->posted.erase(j);
              break;
            }
        }
        // Starts over from the top, so messages sent in the meantime are answered before the next
        // candidate is chosen.
        return get_once(out, filter, lo, hi, remove);
      }
      *out = m;
      q->last = m;
      if (remove & PM_REMOVE) note_retrieved_key(m);
      return true;
    }
    // Quit is a flag rather than an entry in the deque, and it is tested after the scan, so
    // matching posted messages come out first however late they were posted. A peek without
    // PM_REMOVE leaves the flag set.
    if (q->quit && (lo == 0 && hi == 0 ? true : (WM_QUIT >= lo && WM_QUIT <= hi))) {
      *out = MSG{};
      out->message = WM_QUIT;
      out->wParam = static_cast<WPARAM>(q->quit_code);
      if (remove & PM_REMOVE) q->quit = false;
      return true;
    }
    // Cleared before paints and timers are examined. A wake that arrives during those checks stays
    // set and makes wait_for_work return at once; clearing it afterwards could lose that wake.
    q->wake = false;
  }
  bool want_paint = (lo == 0 && hi == 0) || (WM_PAINT >= lo && WM_PAINT <= hi);
  if (want_paint && take_paint(q->thread, filter, out)) {
    stamp(*out);
    return true;
  }
  bool want_timer = (lo == 0 && hi == 0) || (WM_TIMER >= lo && WM_TIMER <= hi);
  if (want_timer && take_due_timer(q->thread, filter, out, remove & PM_REMOVE)) {
    stamp(*out);
    return true;
  }
  return false;
}

// Blocks until something arrives for the queue or the next timer falls due.
void wait_for_work(const std::shared_ptr<Queue>& q) {
  // Asked for before the queue is locked. With no timer pending the wait has no deadline; with
  // one, the caller looks for messages again when the wait ends.
  auto due = next_due_timer(q->thread);
  std::unique_lock<std::mutex> g(q->mu);
  auto ready = [&] { return !q->posted.empty() || !q->incoming.empty() || q->quit || q->wake; };
  if (due) {
    w32::clock::wait_until(g, q->cv, *due, ready);
  } else {
    while (!ready()) q->cv.wait(g);
  }
}

w32::wm::IdleAction run_idle(bool modal, HWND window) {
  w32::wm::IdleHandler h;
  {
    std::lock_guard<std::mutex> g(idle_mutex());
    // Copied under the lock and called outside it, so the handler may itself call set_idle_handler
    // without blocking on the mutex.
    h = idle_handler();
  }
  if (!h) return w32::wm::IdleAction::Wait;
  w32::wm::IdleInfo info;
  info.modal = modal;
  info.window = window;
  if (window) {
    if (auto w = find(window)) info.title = w->text;
  }
  auto due = next_due_timer(current_thread());
  // Kept apart from next_timer_due, because a due time of 0 by itself could not be told from no
  // timer.
  info.timer_pending = due.has_value();
  info.next_timer_due = due.value_or(0);
  return h(info);
}

}  // namespace

std::shared_ptr<Queue> this_queue() {
  if (!t_queue.q) {
    auto q = std::make_shared<Queue>();
    q->thread = current_thread();
    std::lock_guard<std::mutex> g(registry().mu);
    registry().queues[q->thread] = q;
    t_queue.q = q;
  }
  return t_queue.q;
}

void ensure_queue() {
  this_queue();
}

std::shared_ptr<Queue> queue_of(DWORD thread) {
  std::lock_guard<std::mutex> g(registry().mu);
  auto it = registry().queues.find(thread);
  // Null both when the thread has no entry and when the entry's queue has already expired.
  return it == registry().queues.end() ? nullptr : it->second.lock();
}

void wake_thread(DWORD thread) {
  auto q = queue_of(thread);
  if (!q) return;
  std::lock_guard<std::mutex> g(q->mu);
  // The flag outlasts the notification: a thread that is not waiting yet finds it set when it
  // tests its condition.
  q->wake = true;
  q->cv.notify_all();
}

// Takes one message at a time and unlocks before calling the procedure, so more can arrive
// meanwhile and are handled in the same run. Returns whether anything was handled.
bool process_incoming() {
  auto q = this_queue();
  bool any = false;
  for (;;) {
    std::shared_ptr<SentMessage> sm;
    {
      std::lock_guard<std::mutex> g(q->mu);
      if (q->incoming.empty()) break;
      sm = q->incoming.front();
      q->incoming.pop_front();
    }
    // A depth, not a flag: a procedure that sends to another thread comes back here while it
    // waits. InSendMessage reads it.
    ++q->in_send;
    LRESULT r = call_proc(sm->hwnd, sm->msg, sm->wparam, sm->lparam);
    --q->in_send;
    // The sender tests done under its own queue's mutex, so result and done are written under that
    // one, not this thread's.
    std::lock_guard<std::mutex> g(sm->sender->mu);
    sm->result = r;
    sm->done = true;
    sm->sender->cv.notify_all();
    any = true;
  }
  return any;
}

void wait_for_sent_message(uint32_t timeout_ms, const std::function<bool()>& done) {
  auto q = this_queue();
  std::unique_lock<std::mutex> g(q->mu);
  q->cv.wait_for(g, std::chrono::milliseconds(timeout_ms),
                 [&] { return !q->incoming.empty() || done(); });
}

void forget_window_messages(HWND hwnd) {
  auto q = this_queue();
  std::lock_guard<std::mutex> g(q->mu);
  for (auto it = q->posted.begin(); it != q->posted.end();)
    it = (it->hwnd == hwnd) ? q->posted.erase(it) : it + 1;
}

// Clears the calling thread's queue. Incoming messages stay, so their senders still get an answer.
void reset_queues() {
  auto q = this_queue();
  std::lock_guard<std::mutex> g(q->mu);
  q->posted.clear();
  q->quit = false;
  q->wake = false;
}

// Shares the SentMessage with the target, so the target can still finish it after the sender has
// given up. A timeout of 0 means no deadline. Returns 0 if the target has no queue or the time
// runs out; timed_out tells the latter apart.
static LRESULT send_to_thread(DWORD thread, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp,
                              uint64_t timeout_ms, bool* timed_out) {
  auto target = queue_of(thread);
  if (!target) return 0;
  auto me = this_queue();
  auto sm = std::make_shared<SentMessage>();
  sm->hwnd = hwnd;
  sm->msg = msg;
  sm->wparam = wp;
  sm->lparam = lp;
  sm->sender = me;
  {
    std::lock_guard<std::mutex> g(target->mu);
    target->incoming.push_back(sm);
    target->cv.notify_all();
  }
  // With the clock at 5000 and a timeout of 200 the deadline is 5200. It is fixed once, so
  // answering other messages does not extend it.
  uint64_t deadline = timeout_ms ? w32::clock::now_ms() + timeout_ms : 0;
  for (;;) {
    // While waiting, this thread still answers messages sent to it, so two threads sending to
    // each other do not deadlock.
    process_incoming();
    std::unique_lock<std::mutex> g(me->mu);
    if (sm->done) return sm->result;
    auto ready = [&] { return sm->done || !me->incoming.empty(); };
    if (deadline) {
      // Gives up when the wait fails, no reply has come and nothing is waiting to be answered.
      // With incoming work left, the loop goes round again.
      if (!w32::clock::wait_until(g, me->cv, deadline, ready) && !sm->done &&
          me->incoming.empty()) {
        if (timed_out) *timed_out = true;
        return 0;
      }
    } else {
      me->cv.wait(g, ready);
    }
  }
}

}  // namespace w32::user

using namespace w32::user;

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> tops;
    {
      std::lock_guard<std::recursive_mutex> g(state().mu);
      // Copied so that the lock is not held while procedures run; they may create or destroy
      // top-level windows.
      tops = state().top_level;
    }
    for (HWND t : tops) SendMessageA(t, msg, wp, lp);
    return 0;
  }
  auto w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // On the window's own thread the procedure is called directly, ahead of whatever is queued.
  if (w->thread == current_thread()) return call_proc(hwnd, msg, wp, lp);
  return send_to_thread(w->thread, hwnd, msg, wp, lp, 0, nullptr);
}

LRESULT SendMessageTimeoutA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT, UINT timeout,
                            PDWORD_PTR result) {
  auto w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LRESULT r;
  if (w->thread == current_thread()) {
    r = call_proc(hwnd, msg, wp, lp);
  } else {
    bool timed_out = false;
    // Zero would mean no deadline to send_to_thread, so it becomes 1 ms. The limit applies to
    // other threads; a direct call above runs to its end.
    r = send_to_thread(w->thread, hwnd, msg, wp, lp, timeout ? timeout : 1, &timed_out);
    if (timed_out) {
      SetLastError(ERROR_TIMEOUT);
      return 0;
    }
  }
  if (result) *result = static_cast<DWORD_PTR>(r);
  return 1;
}

BOOL SendNotifyMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto w = find(hwnd);
  if (!w) return FALSE;
  if (w->thread == current_thread()) {
    call_proc(hwnd, msg, wp, lp);
    return TRUE;
  }
  return PostMessageA(hwnd, msg, wp, lp);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  DWORD thread;
  // Without a window the message goes to the calling thread, and a retrieval with a window filter
  // will not match it.
  if (!hwnd) {
    thread = current_thread();
  } else if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> tops;
    {
      std::lock_guard<std::recursive_mutex> g(state().mu);
      tops = state().top_level;
    }
    for (HWND t : tops) PostMessageA(t, msg, wp, lp);
    return TRUE;
  } else {
    auto w = find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    thread = w->thread;
  }
  // The caller's own queue is created if missing, but another thread must already have one or the
  // post fails.
  auto q = thread == current_thread() ? this_queue() : queue_of(thread);
  if (!q) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  MSG m{};
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wp;
  m.lParam = lp;
  stamp(m);
  std::lock_guard<std::mutex> g(q->mu);
  q->posted.push_back(m);
  q->cv.notify_all();
  return TRUE;
}

BOOL PostThreadMessageA(DWORD thread, UINT msg, WPARAM wp, LPARAM lp) {
  // Does not create a queue, not even for the calling thread; ensure_queue must have run there, or
  // something else that calls this_queue.
  auto q = queue_of(thread);
  if (!q) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  MSG m{};
  m.message = msg;
  m.wParam = wp;
  m.lParam = lp;
  stamp(m);
  std::lock_guard<std::mutex> g(q->mu);
  q->posted.push_back(m);
  q->cv.notify_all();
  return TRUE;
}

void PostQuitMessage(int code) {
  auto q = this_queue();
  std::lock_guard<std::mutex> g(q->mu);
  // A second call before the quit is retrieved replaces the exit code; it does not queue a second
  // WM_QUIT.
  q->quit = true;
  q->quit_code = code;
  q->cv.notify_all();
}

BOOL PeekMessageA(LPMSG out, HWND filter, UINT lo, UINT hi, UINT remove) {
  MSG m;
  if (!get_once(&m, filter, lo, hi, remove)) return FALSE;
  if (out) *out = m;
  return TRUE;
}

BOOL GetMessageA(LPMSG out, HWND filter, UINT lo, UINT hi) {
  auto q = this_queue();
  for (;;) {
    MSG m;
    if (get_once(&m, filter, lo, hi, PM_REMOVE)) {
      if (out) *out = m;
      return m.message == WM_QUIT ? FALSE : TRUE;
    }
    // The idle handler is asked before the thread blocks. Retry looks for messages again at once;
    // any other answer leads to the wait.
    auto action = run_idle(q->modal_depth > 0, nullptr);
    if (action == w32::wm::IdleAction::Retry) continue;
    wait_for_work(q);
  }
}

BOOL WaitMessage(void) {
  auto q = this_queue();
  process_incoming();
  wait_for_work(q);
  return TRUE;
}

DWORD GetQueueStatus(UINT) {
  auto q = this_queue();
  std::lock_guard<std::mutex> g(q->mu);
  DWORD s = 0;
  if (!q->posted.empty()) s |= QS_POSTMESSAGE;
  if (!q->incoming.empty()) s |= QS_SENDMESSAGE;
  // The same bits go into both words: a queue with only posted messages gives 0x00080008.
  return s | (s << 16);
}

BOOL InSendMessage(void) {
  return this_queue()->in_send > 0;
}
BOOL ReplyMessage(LRESULT) {
  return FALSE;
}
DWORD GetMessageTime(void) {
  return this_queue()->last.time;
}
DWORD GetMessagePos(void) {
  POINT p = this_queue()->last.pt;
  // Packs x into the low word and y into the high word, 16 bits each. Read them back as signed,
  // since positions left of or above the origin are negative.
  return static_cast<DWORD>(MAKELONG(p.x, p.y));
}

BOOL TranslateMessage(const MSG* m) {
  if (!m || m->message != WM_KEYDOWN) return FALSE;
  // Keys that the hosts deliver without a character of their own.
  char c = 0;
  switch (m->wParam) {
    case VK_RETURN:
      c = '\r';
      break;
    case VK_ESCAPE:
      c = 0x1B;
      break;
    case VK_BACK:
      c = '\b';
      break;
    case VK_TAB:
      c = '\t';
      break;
    default:
      return FALSE;
  }
  // Appended to the queue, so the character arrives after messages that are already posted.
  PostMessageA(m->hwnd, WM_CHAR, static_cast<unsigned char>(c), m->lParam);
  return TRUE;
}

namespace w32::user {
UINT activate_request_message() {
  static UINT id = RegisterWindowMessageA("W32ActivateRequest");
  return id;
}
UINT move_request_message() {
  static UINT id = RegisterWindowMessageA("W32MoveRequest");
  return id;
}
}  // namespace w32::user

namespace w32::user {
namespace {
// Dispatches under way on this thread, and the depth of the one whose handler said it changed
// nothing an application sees (0: none did).
thread_local int t_dispatch_depth = 0;
thread_local int t_quiet_depth = 0;
thread_local bool t_last_quiet = false;

struct DispatchScope {
  int depth = ++t_dispatch_depth;
  DispatchScope() { t_quiet_depth = 0; }
  ~DispatchScope() {
    t_last_quiet = t_quiet_depth == depth;
    t_quiet_depth = 0;
    --t_dispatch_depth;
  }
};
}  // namespace
}  // namespace w32::user

LRESULT DispatchMessageA(const MSG* m) {
  if (!m) return 0;
  DispatchScope scope;
  if (m->message == activate_request_message()) {
    activate_window(m->hwnd, true);
    return 0;
  }
  if (m->message == move_request_message()) {
    // The real desktop moved the window (its window manager): the platform window follows.
    follow_desktop_move(m->hwnd, POINT{GET_X_LPARAM(m->lParam), GET_Y_LPARAM(m->lParam)});
    return 0;
  }
  if (handle_end_session(*m)) return 0;
  if (m->message == WM_TIMER && m->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(m->lParam);
    proc(m->hwnd, WM_TIMER, m->wParam, static_cast<DWORD>(w32::clock::now_ms()));
    return 0;
  }
  if (!m->hwnd || !find(m->hwnd)) return 0;
  LRESULT r = call_proc(m->hwnd, m->message, m->wParam, m->lParam);
  if (m->message == WM_PAINT) finish_paint_dispatch(m->hwnd);
  return r;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return proc ? proc(hwnd, msg, wp, lp) : 0;
}

UINT RegisterWindowMessageA(LPCSTR name) {
  static std::mutex mu;
  static std::map<std::string, UINT> ids;
  if (!name || !*name) return 0;
  std::lock_guard<std::mutex> g(mu);
  auto key = fold(name);
  auto it = ids.find(key);
  if (it != ids.end()) return it->second;
  // Entries are not removed, so the map's size gives the next free number: 0xC000 for the first
  // name, 0xC001 for the second. Names that fold to the same key share an id.
  UINT id = 0xC000 + static_cast<UINT>(ids.size());
  ids[key] = id;
  return id;
}

namespace w32::wm {

void dispatch_changed_nothing() {
  if (w32::user::t_dispatch_depth > 0) w32::user::t_quiet_depth = w32::user::t_dispatch_depth;
}

bool last_dispatch_changed_nothing() {
  return w32::user::t_last_quiet;
}

IdleHandler set_idle_handler(IdleHandler handler) {
  std::lock_guard<std::mutex> g(idle_mutex());
  IdleHandler old = std::move(idle_handler());
  idle_handler() = std::move(handler);
  return old;
}

// Runs what is ready without waiting and returns how many messages it dispatched. The limit ends
// the loop when handlers keep posting new messages.
int pump() {
  int n = 0;
  MSG m;
  while (n < 1000000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      // Retrieval cleared the quit flag, so it is set again for the caller's own loop to see.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    TranslateMessage(&m);
    DispatchMessageA(&m);
    ++n;
  }
  return n;
}

std::optional<uint64_t> next_timer_due() {
  return next_due_timer(current_thread());
}

// Steps the clock from one due timer to the next instead of jumping, so each handler sees its own
// time. From 1000 with ms 100 and timers at 1030 and 1060, the clock stops at 1030, 1060 and then
// 1100.
void advance(uint64_t ms) {
  uint64_t target = w32::clock::now_ms() + ms;
  for (;;) {
    pump();
    auto due = next_timer_due();
    if (!due || *due > target) break;
    w32::clock::advance_to(*due);
  }
  w32::clock::advance_to(target);
  pump();
}

bool wait_message_for(uint32_t real_ms) {
  auto q = this_queue();
  std::unique_lock<std::mutex> g(q->mu);
  // Waits in real time, not on the w32 clock, and takes nothing out. False means the time passed
  // with no work; a timer falling due does not end the wait by itself.
  return q->cv.wait_for(g, std::chrono::milliseconds(real_ms), [&] {
    return !q->posted.empty() || !q->incoming.empty() || q->quit || q->wake;
  });
}

// Returns true once done() holds, false on WM_QUIT or when the idle handler aborts. A message for
// which pretranslate returns true is not dispatched.
bool run_modal_loop(HWND window, const std::function<bool()>& done,
                    const std::function<bool(MSG&)>& pretranslate) {
  auto q = this_queue();
  ++q->modal_depth;
  struct Leave {
    std::shared_ptr<w32::user::Queue> q;
    // Runs on every way out, so the depth stays right after the early returns too.
    ~Leave() { --q->modal_depth; }
  } leave{q};
  while (!done()) {
    MSG m;
    if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        // Sets the quit flag again so that the loops outside this one end as well.
        PostQuitMessage(static_cast<int>(m.wParam));
        return false;
      }
      if (pretranslate && pretranslate(m)) continue;
      TranslateMessage(&m);
      DispatchMessageA(&m);
      continue;
    }
    // The peek may have answered sent messages and still found nothing to return. If one of them
    // met the condition, waiting here could block with the work already done.
    if (done()) break;
    switch (run_idle(true, window)) {
      case IdleAction::Retry:
        continue;
      case IdleAction::Abort:
        return false;
      case IdleAction::Wait:
        wait_for_work(q);
        break;
    }
  }
  return true;
}

int modal_depth() {
  return this_queue()->modal_depth;
}

}  // namespace w32::wm
