/*
 * Critical sections and the interlocked operations.
 *
 * A critical section is a recursive lock that lives in the caller's record: `impl` points to
 * the host mutex (allocated by InitializeCriticalSection, freed by DeleteCriticalSection), and
 * the record's own fields say who holds it. OwningThread is read by other threads without the
 * lock (to tell a recursive entry from a contended one), so it is accessed atomically; only the
 * owner ever stores its own id there, which is what makes the unlocked check sound.
 * LockCount is -1 when free and otherwise counts the threads waiting besides the owner.
 */
#include <atomic>
#include <mutex>

#include "w32/kernel.h"

namespace {

constexpr int kSpinCount = 4000;

void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

struct CsImpl {
  std::mutex m;
};

std::atomic_ref<DWORD_PTR> owner_of(LPCRITICAL_SECTION cs) {
  return std::atomic_ref<DWORD_PTR>(cs->OwningThread);
}

std::atomic_ref<LONG> lock_count_of(LPCRITICAL_SECTION cs) {
  return std::atomic_ref<LONG>(cs->LockCount);
}

void take(LPCRITICAL_SECTION cs, DWORD_PTR self) {
  owner_of(cs).store(self, std::memory_order_relaxed);
  cs->RecursionCount = 1;
}

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION cs) {
  if (cs == nullptr) return;
  *cs = CRITICAL_SECTION{};
  cs->impl = new CsImpl;
  cs->LockCount = -1;
}

void EnterCriticalSection(LPCRITICAL_SECTION cs) {
  DWORD_PTR self = GetCurrentThreadId();
  if (owner_of(cs).load(std::memory_order_relaxed) == self) {
    ++cs->RecursionCount;
    return;
  }
  lock_count_of(cs).fetch_add(1, std::memory_order_relaxed);
  std::mutex& m = static_cast<CsImpl*>(cs->impl)->m;
  // Sections guard short stretches of work: a waiter that slept at once would pay a wake-up
  // costing far more than the stretch, so it spins a little first, watching the owner field
  // rather than hammering the mutex, which would pull its line away from the owner.
  for (int i = 0; i < kSpinCount; ++i) {
    if (owner_of(cs).load(std::memory_order_relaxed) == 0 && m.try_lock()) {
      take(cs, self);
      return;
    }
    cpu_relax();
  }
  m.lock();
  take(cs, self);
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
  DWORD_PTR self = GetCurrentThreadId();
  if (owner_of(cs).load(std::memory_order_relaxed) == self) {
    ++cs->RecursionCount;
    return TRUE;
  }
  if (!static_cast<CsImpl*>(cs->impl)->m.try_lock()) return FALSE;
  lock_count_of(cs).fetch_add(1, std::memory_order_relaxed);
  take(cs, self);
  return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION cs) {
  // Leaving a section the caller does not hold would unlock someone else's; ignore it.
  if (owner_of(cs).load(std::memory_order_relaxed) != GetCurrentThreadId()) return;
  if (--cs->RecursionCount > 0) return;
  owner_of(cs).store(0, std::memory_order_relaxed);
  lock_count_of(cs).fetch_sub(1, std::memory_order_relaxed);
  static_cast<CsImpl*>(cs->impl)->m.unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
  if (cs == nullptr) return;
  delete static_cast<CsImpl*>(cs->impl);
  *cs = CRITICAL_SECTION{};
}

LONG InterlockedIncrement(LONG volatile* addend) {
  return __atomic_add_fetch(addend, 1, __ATOMIC_SEQ_CST);
}

LONG InterlockedDecrement(LONG volatile* addend) {
  return __atomic_sub_fetch(addend, 1, __ATOMIC_SEQ_CST);
}

LONG InterlockedExchange(LONG volatile* target, LONG value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
