/*
 * The kernel's handle table and CloseHandle; see handles.h.
 *
 * Handle values count up in steps of 4 from a base well above the pseudo handles and are never
 * reused within a process, so a stale handle fails with ERROR_INVALID_HANDLE instead of naming
 * a newer object.
 *
 * Lookups far outnumber changes to the table (a FIFO sets an event per write), so each thread
 * keeps the few handles it looked up last, checked against a count of removals: while no
 * handle has been removed since, a remembered handle still names the same object, found
 * without the table lock. The memory holds the object weakly, so it never outlives its handle.
 */
#include "kernel/handles.h"

#include <atomic>
#include <unordered_map>

#include "w32/clock.h"
#include "w32/kernel.h"

namespace w32::kernel {
namespace {

struct Table {
  std::mutex mu;
  std::unordered_map<uintptr_t, std::shared_ptr<Object>> objects;
  uintptr_t next = 0x1000;
  std::atomic<uint64_t> removals{0};  // changed under mu
};

Table& table() {
  static Table* t = new Table;  // never destroyed: threads may close handles during teardown
  return *t;
}

struct Remembered {
  uintptr_t id = 0;
  uint64_t removals = 0;
  std::weak_ptr<Object> object;
};
constexpr size_t kRemembered = 8;
thread_local Remembered t_remembered[kRemembered];

Remembered& slot_of(uintptr_t id) {
  return t_remembered[(id >> 2) % kRemembered];
}

}  // namespace

DWORD Object::wait(DWORD timeout_ms) {
  if (!waitable()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  std::unique_lock<std::mutex> lock(wait_mutex());
  auto ready = [this] { return signalled(); };
  if (timeout_ms == INFINITE) {
    wait_cv().wait(lock, ready);  // no deadline, so the clock plays no part
  } else if (!w32::clock::wait_until(lock, wait_cv(), w32::clock::now_ms() + timeout_ms, ready)) {
    return WAIT_TIMEOUT;
  }
  return acquire() ? WAIT_ABANDONED : WAIT_OBJECT_0;
}

HANDLE add(std::shared_ptr<Object> obj) {
  if (!obj) return nullptr;
  Table& t = table();
  std::lock_guard<std::mutex> g(t.mu);
  uintptr_t id = t.next;
  t.next += 4;
  t.objects.emplace(id, std::move(obj));
  return reinterpret_cast<HANDLE>(id);
}

std::shared_ptr<Object> lookup(HANDLE h) {
  Table& t = table();
  const uintptr_t id = reinterpret_cast<uintptr_t>(h);
  Remembered& r = slot_of(id);
  if (r.id == id && r.removals == t.removals.load(std::memory_order_acquire)) {
    if (std::shared_ptr<Object> o = r.object.lock()) return o;
  }
  std::lock_guard<std::mutex> g(t.mu);
  auto it = t.objects.find(id);
  if (it == t.objects.end()) return nullptr;
  r.id = id;
  r.removals = t.removals.load(std::memory_order_relaxed);
  r.object = it->second;
  return it->second;
}

bool remove(HANDLE h) {
  std::shared_ptr<Object> dropped;  // destroyed outside the table lock: a destructor may block
  Table& t = table();
  std::lock_guard<std::mutex> g(t.mu);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(h));
  if (it == t.objects.end()) return false;
  dropped = std::move(it->second);
  t.objects.erase(it);
  t.removals.fetch_add(1, std::memory_order_release);
  return true;
}

std::mutex& wait_mutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}

std::condition_variable& wait_cv() {
  static std::condition_variable* cv = new std::condition_variable;
  return *cv;
}

void signal_changed() {
  { std::lock_guard<std::mutex> g(wait_mutex()); }
  wait_cv().notify_all();
}

}  // namespace w32::kernel

BOOL CloseHandle(HANDLE h) {
  if (h == w32::kernel::current_process_handle() || h == w32::kernel::current_thread_handle())
    return TRUE;
  if (!w32::kernel::remove(h)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
