/*
 * WaitForSingleObject and WaitForMultipleObjects; see waits.h.
 *
 * A wait checks its objects and takes what it consumes (an auto-reset event's signal, a
 * mutex's ownership) under one hold of the wait lock, so that two waiters never both take the
 * same signal and a wait on all objects takes them together or not at all. Timed waits run on
 * the machine's clock, so under the virtual clock a timeout costs no real time once nothing
 * else is going on.
 */
#include "kernel/waits.h"

#include <algorithm>

#include "w32/clock.h"
#include "w32/kernel.h"

namespace w32::kernel {
namespace {

constexpr DWORD kMaximumWaitObjects = 64;

// What the pseudo handles of the calling thread and process name to a wait: something that
// runs for as long as the caller does, so it never becomes signalled.
class Running final : public Object {
 public:
  ObjectKind kind() const override { return ObjectKind::Other; }
  bool waitable() const override { return true; }
};

std::shared_ptr<Object> resolve(HANDLE h) {
  if (h == current_thread_handle() || h == current_process_handle()) {
    static auto* running = new std::shared_ptr<Object>(std::make_shared<Running>());
    return *running;
  }
  return lookup(h);
}

bool ready(const Object& o, const Waiter& w) {
  return w.granted_by(&o) || o.signalled();
}

// Takes what the wait consumes of o; true when o was an abandoned mutex.
bool take(Object& o, const Waiter& w) {
  return w.granted_by(&o) ? false : o.acquire();
}

}  // namespace

bool Waiter::granted_by(const Object* o) const {
  return std::find(granted.begin(), granted.end(), o) != granted.end();
}

DWORD wait_objects(const std::vector<std::shared_ptr<Object>>& objs, bool all, DWORD timeout_ms) {
  Waiter waiter;
  std::unique_lock<std::mutex> lock(wait_mutex());
  for (auto& o : objs)
    if (auto* a = dynamic_cast<WaiterAware*>(o.get())) a->add_waiter(&waiter);

  size_t hit = objs.size();
  auto satisfied = [&] {
    if (all) {
      for (auto& o : objs)
        if (!ready(*o, waiter)) return false;
      hit = 0;
      return true;
    }
    for (size_t i = 0; i < objs.size(); ++i) {
      if (ready(*objs[i], waiter)) {
        hit = i;
        return true;
      }
    }
    return false;
  };

  bool ok;
  if (timeout_ms == INFINITE) {
    wait_cv().wait(lock, satisfied);
    ok = true;
  } else {
    ok = w32::clock::wait_until(lock, wait_cv(), w32::clock::now_ms() + timeout_ms, satisfied);
  }

  DWORD result = WAIT_TIMEOUT;
  if (ok) {
    result = WAIT_OBJECT_0 + static_cast<DWORD>(hit);
    if (all) {
      size_t abandoned = objs.size();
      for (size_t i = 0; i < objs.size(); ++i)
        if (take(*objs[i], waiter) && abandoned == objs.size()) abandoned = i;
      if (abandoned < objs.size()) result = WAIT_ABANDONED + static_cast<DWORD>(abandoned);
    } else if (take(*objs[hit], waiter)) {
      result = WAIT_ABANDONED + static_cast<DWORD>(hit);
    }
  }
  for (auto& o : objs)
    if (auto* a = dynamic_cast<WaiterAware*>(o.get())) a->remove_waiter(&waiter);
  return result;
}

}  // namespace w32::kernel

using w32::kernel::Object;

DWORD WaitForSingleObject(HANDLE h, DWORD timeout_ms) {
  std::shared_ptr<Object> obj = w32::kernel::resolve(h);
  if (!obj) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return obj->wait(timeout_ms);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD timeout_ms) {
  if (count == 0 || count > w32::kernel::kMaximumWaitObjects || handles == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<Object>> objs;
  objs.reserve(count);
  for (DWORD i = 0; i < count; ++i) {
    std::shared_ptr<Object> o = w32::kernel::resolve(handles[i]);
    if (!o || !o->waitable()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    // Waiting for all of a list that names one object twice could never be satisfied as one
    // acquisition; the platform refuses it.
    if (wait_all && std::find(objs.begin(), objs.end(), o) != objs.end()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return WAIT_FAILED;
    }
    objs.push_back(std::move(o));
  }
  return w32::kernel::wait_objects(objs, wait_all != FALSE, timeout_ms);
}
