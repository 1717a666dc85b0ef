/*
 * The wait loop behind WaitForSingleObject and WaitForMultipleObjects, over any objects of the
 * handle table (see handles.h for the shared wait lock).
 *
 * It exists apart from Object::wait because a wait on several objects must check and acquire
 * them all under one hold of the wait lock, and because a pulsed event releases particular
 * waiters rather than setting a state: such objects derive from WaiterAware and mark the
 * Waiter records of the threads they release.
 */
#ifndef W32_KERNEL_WAITS_H
#define W32_KERNEL_WAITS_H

#include <memory>
#include <vector>

#include "kernel/handles.h"

namespace w32::kernel {

// One thread inside a wait. Guarded by wait_mutex().
struct Waiter {
  // Objects that released this waiter without being signalled (a pulse).
  std::vector<const Object*> granted;
  bool granted_by(const Object* o) const;
};

// An object that wants to know who is waiting on it (to release them one by one).
class WaiterAware {
 public:
  virtual ~WaiterAware() = default;
  // With wait_mutex() held.
  virtual void add_waiter(Waiter* w) = 0;
  virtual void remove_waiter(Waiter* w) = 0;
};

// Waits on objs (all waitable) for one (all == false) or all of them, up to timeout_ms on the
// machine's clock. Returns WAIT_OBJECT_0 + i, WAIT_ABANDONED + i or WAIT_TIMEOUT; for a wait on
// all, i is 0.
DWORD wait_objects(const std::vector<std::shared_ptr<Object>>& objs, bool all, DWORD timeout_ms);

}  // namespace w32::kernel

#endif
