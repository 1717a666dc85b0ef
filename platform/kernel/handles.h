/*
 * The kernel's handle table: every HANDLE that CloseHandle accepts (files, find searches,
 * events, mutexes, threads, processes, tokens) names an Object registered here.
 *
 * Every kernel file that hands out handles shares this interface, and it is kept stable: a new
 * kind of object derives from Object and registers itself; it never adds cases to the table.
 *
 * Waiting. All waitable objects share one process-wide lock and one condition variable, so
 * that a wait for several objects of different kinds (WaitForMultipleObjects on a thread and
 * an event) needs no per-object plumbing:
 *   - signalled() and acquire() are called only with wait_mutex() held;
 *   - whoever changes what signalled() returns does so under wait_mutex() and then calls
 *     wait_cv().notify_all() (or simply calls signal_changed() after the change);
 *   - a wait takes wait_mutex(), checks signalled() of its objects and, when satisfied, calls
 *     acquire() on the objects it was satisfied by (an auto-reset event resets, a mutex takes
 *     its owner), all without letting go of the lock in between.
 * Object::wait() is that loop for one object, on the machine's clock (w32::clock::wait_until),
 * so a test on the virtual clock does not wait real time for a timeout.
 *
 * Lifetime: the table holds a shared_ptr; CloseHandle drops it. A thread that is inside a call
 * on the object (a ReadFile, a wait) holds its own shared_ptr from lookup(), so closing a handle
 * while another thread uses it never frees the object under that thread.
 */
#ifndef W32_KERNEL_HANDLES_H
#define W32_KERNEL_HANDLES_H

#include <condition_variable>
#include <memory>
#include <mutex>

#include "w32/types.h"

namespace w32::kernel {

enum class ObjectKind { File, Find, Event, Mutex, Thread, Process, Token, Other };

class Object {
 public:
  virtual ~Object() = default;
  virtual ObjectKind kind() const = 0;

  // Whether WaitForSingleObject/WaitForMultipleObjects accept the object at all.
  virtual bool waitable() const { return false; }
  // With wait_mutex() held: whether a wait on the object would be satisfied now.
  virtual bool signalled() const { return false; }
  // With wait_mutex() held, right after signalled() returned true for this wait: take what the
  // wait consumes. Returns true when the wait completed by abandonment (a mutex whose owner
  // ended without releasing it), false otherwise.
  virtual bool acquire() { return false; }

  // Waits until signalled (then acquires) or until timeout_ms passed on the machine's clock
  // (INFINITE waits for ever). Returns WAIT_OBJECT_0, WAIT_ABANDONED, WAIT_TIMEOUT, or
  // WAIT_FAILED (last error ERROR_INVALID_HANDLE) for an object that cannot be waited on.
  // Objects whose state is not guarded by wait_mutex() may override it.
  virtual DWORD wait(DWORD timeout_ms);
};

// Registers an object and returns its new handle (never null, never INVALID_HANDLE_VALUE, never
// one of the pseudo handles below). Returns nullptr only when obj is null.
HANDLE add(std::shared_ptr<Object> obj);

// The object a handle names, or null (last error untouched) when the handle is not in the
// table. The pseudo handles are not in the table; see below.
std::shared_ptr<Object> lookup(HANDLE h);

// As lookup(), and of the given type; null when the handle is unknown or of another type.
template <class T>
std::shared_ptr<T> lookup_as(HANDLE h) {
  return std::dynamic_pointer_cast<T>(lookup(h));
}

// Removes the handle from the table. False when it was not there.
bool remove(HANDLE h);

// The shared wait lock and condition variable (see the file comment).
std::mutex& wait_mutex();
std::condition_variable& wait_cv();
// Wakes every waiter so it re-checks; call after changing state under wait_mutex(), or use it
// alone for a change made under another lock (it takes wait_mutex() briefly).
void signal_changed();

// The platform's pseudo handles of the calling process and thread (GetCurrentProcess and
// GetCurrentThread). They are never in the table and CloseHandle accepts them as a no-op.
inline HANDLE current_process_handle() {
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
}
inline HANDLE current_thread_handle() {
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));
}

}  // namespace w32::kernel

#endif
