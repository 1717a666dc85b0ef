/*
 * Mutexes: CreateMutexA, ReleaseMutex, and their abandonment when an owner ends.
 *
 * A mutex is owned by a thread and may be taken again by its owner (each wait counts, each
 * release gives one back). Every thread remembers the mutexes it owns, so that when it ends
 * holding one the next waiter gets it with WAIT_ABANDONED instead of waiting for ever.
 */
#include "kernel/mutexes.h"

#include <algorithm>
#include <vector>

#include "kernel/handles.h"
#include "kernel/named_objects.h"
#include "w32/kernel.h"

namespace w32::kernel {
namespace {

class Mutex;

// The mutexes the calling thread owns. Touched only by its thread, under wait_mutex().
struct Owned {
  std::vector<std::weak_ptr<Mutex>> mutexes;
  ~Owned() { abandon_owned_mutexes(); }  // threads the platform did not start end here
};
thread_local Owned t_owned;

class Mutex final : public Object, public std::enable_shared_from_this<Mutex> {
 public:
  ObjectKind kind() const override { return ObjectKind::Mutex; }
  bool waitable() const override { return true; }
  // Called on the waiting thread, which may already own it.
  bool signalled() const override { return owner_ == 0 || owner_ == GetCurrentThreadId(); }
  bool acquire() override {
    if (count_++ > 0) return false;
    owner_ = GetCurrentThreadId();
    t_owned.mutexes.push_back(weak_from_this());
    bool was_abandoned = abandoned_;
    abandoned_ = false;
    return was_abandoned;
  }

  // With wait_mutex() held. False when the caller does not own it.
  bool release() {
    if (owner_ != GetCurrentThreadId() || count_ == 0) return false;
    if (--count_ == 0) {
      owner_ = 0;
      forget();
    }
    return true;
  }
  void abandon() {
    owner_ = 0;
    count_ = 0;
    abandoned_ = true;
  }
  bool owned_by_caller() const { return owner_ == GetCurrentThreadId() && count_ > 0; }

 private:
  void forget() {
    auto& v = t_owned.mutexes;
    v.erase(std::remove_if(v.begin(), v.end(),
                           [this](const std::weak_ptr<Mutex>& m) {
                             auto p = m.lock();
                             return !p || p.get() == this;
                           }),
            v.end());
  }

  DWORD owner_ = 0;  // thread id; 0 when free
  unsigned count_ = 0;
  bool abandoned_ = false;
};

}  // namespace

void abandon_owned_mutexes() {
  if (t_owned.mutexes.empty()) return;
  {
    std::lock_guard<std::mutex> g(wait_mutex());
    for (auto& weak : t_owned.mutexes)
      if (auto m = weak.lock(); m && m->owned_by_caller()) m->abandon();
    t_owned.mutexes.clear();
  }
  wait_cv().notify_all();
}

}  // namespace w32::kernel

using w32::kernel::Mutex;

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initial_owner, LPCSTR name) {
  // Only the creator of a new mutex may take it at birth, before its name is visible; opening
  // an existing one by name never makes the caller its owner.
  return w32::kernel::create_named(name, w32::kernel::ObjectKind::Mutex, [&] {
    auto m = std::make_shared<Mutex>();
    if (initial_owner) {
      std::lock_guard<std::mutex> g(w32::kernel::wait_mutex());
      m->acquire();
    }
    return m;
  });
}

BOOL ReleaseMutex(HANDLE h) {
  std::shared_ptr<Mutex> m = w32::kernel::lookup_as<Mutex>(h);
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  bool ok;
  {
    std::lock_guard<std::mutex> g(w32::kernel::wait_mutex());
    ok = m->release();
  }
  if (!ok) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  w32::kernel::wait_cv().notify_all();
  return TRUE;
}
