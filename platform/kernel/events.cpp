/*
 * Events: CreateEventA, SetEvent, ResetEvent, PulseEvent.
 *
 * An auto-reset event is taken by the one wait it satisfies (under the wait lock, so two
 * waiters never share one signal); a manual-reset event stays signalled for everyone until
 * reset. A pulse releases the threads waiting at that moment (one for an auto-reset event)
 * without leaving the event signalled, so the event keeps a list of its waiters and marks the
 * ones it releases.
 *
 * Setting an event that is already set changes nothing and wakes nobody, so it is answered
 * without the wait lock: producers that signal every write (the FIFOs do) pay for the lock
 * only when the other side has taken the last signal. Each event has cache lines of its own,
 * as the counts a lookup takes and drops are written on every set: two events sharing a line,
 * each set by its own thread (a FIFO's two sides), would pass it between their cores each time.
 */
#include <algorithm>
#include <atomic>
#include <vector>

#include "kernel/handles.h"
#include "kernel/named_objects.h"
#include "kernel/waits.h"
#include "w32/kernel.h"

namespace w32::kernel {
namespace {

class alignas(64) Event final : public Object,
                                public WaiterAware,
                                public std::enable_shared_from_this<Event> {
 public:
  Event(bool manual, bool initial) : manual_(manual), state_(initial) {}

  ObjectKind kind() const override { return ObjectKind::Event; }
  bool waitable() const override { return true; }
  bool signalled() const override { return state_.load(std::memory_order_relaxed); }
  bool acquire() override {
    if (!manual_) state_.store(false, std::memory_order_relaxed);
    return false;
  }
  // Without the wait lock. A set that reads true is ordered before the wait that will take
  // the signal, and that wait's caller looks at whatever the setter published before the set.
  bool already_set() const { return state_.load(std::memory_order_acquire); }
  // Through the common loop, which knows about pulses.
  DWORD wait(DWORD timeout_ms) override {
    return wait_objects({shared_from_this()}, false, timeout_ms);
  }

  void add_waiter(Waiter* w) override { waiters_.push_back(w); }
  void remove_waiter(Waiter* w) override {
    waiters_.erase(std::remove(waiters_.begin(), waiters_.end(), w), waiters_.end());
  }

  // With wait_mutex() held.
  void set(bool on) { state_.store(on, std::memory_order_release); }
  void pulse() {
    for (Waiter* w : waiters_) {
      if (w->granted_by(this)) continue;
      w->granted.push_back(this);
      if (!manual_) break;
    }
    state_.store(false, std::memory_order_relaxed);
  }

 private:
  const bool manual_;
  std::atomic<bool> state_;
  std::vector<Waiter*> waiters_;  // in the order they began to wait
};

template <class F>
BOOL change(HANDLE h, F f, bool setting = false) {
  std::shared_ptr<Event> e = lookup_as<Event>(h);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (setting && e->already_set()) return TRUE;
  {
    std::lock_guard<std::mutex> g(wait_mutex());
    f(*e);
  }
  wait_cv().notify_all();
  return TRUE;
}

}  // namespace
}  // namespace w32::kernel

using w32::kernel::Event;

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manual_reset, BOOL initial_state, LPCSTR name) {
  return w32::kernel::create_named(name, w32::kernel::ObjectKind::Event, [&] {
    return std::make_shared<Event>(manual_reset != FALSE, initial_state != FALSE);
  });
}

BOOL SetEvent(HANDLE h) {
  return w32::kernel::change(
      h, [](Event& e) { e.set(true); }, true);
}

BOOL ResetEvent(HANDLE h) {
  return w32::kernel::change(h, [](Event& e) { e.set(false); });
}

BOOL PulseEvent(HANDLE h) {
  return w32::kernel::change(h, [](Event& e) { e.pulse(); });
}
