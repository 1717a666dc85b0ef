/*
 * Critical sections and the interlocked operations.
 *
 * A critical section is a recursive lock that lives wholly in the caller's record, so that
 * taking a free one costs one compare-and-swap on memory the taker writes anyway: LockCount is
 * the lock word (-1 free, 0 held, 1 held with threads possibly asleep on it, waiting through
 * the host's futex), and the other fields say who holds it. OwningThread is read by other
 * threads without the lock (to tell a recursive entry from a contended one), so it is accessed
 * atomically; only the owner ever stores its own id there, which is what makes the unlocked
 * check sound.
 */
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "w32/kernel.h"

namespace {

constexpr int kSpinCount = 4000;
constexpr LONG kFree = -1, kHeld = 0, kHeldWithSleepers = 1;

void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

std::atomic_ref<DWORD_PTR> owner_of(LPCRITICAL_SECTION cs) {
  return std::atomic_ref<DWORD_PTR>(cs->OwningThread);
}

std::atomic_ref<LONG> lock_word(LPCRITICAL_SECTION cs) {
  return std::atomic_ref<LONG>(cs->LockCount);
}

bool try_take_free(LPCRITICAL_SECTION cs) {
  LONG expected = kFree;
  return lock_word(cs).compare_exchange_strong(expected, kHeld, std::memory_order_acquire,
                                               std::memory_order_relaxed);
}

void futex_wait(LONG* word, LONG value) {
  syscall(SYS_futex, word, FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
}

void futex_wake_one(LONG* word) {
  syscall(SYS_futex, word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

void take(LPCRITICAL_SECTION cs, DWORD_PTR self) {
  owner_of(cs).store(self, std::memory_order_relaxed);
  cs->RecursionCount = 1;
}

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION cs) {
  if (cs == nullptr) return;
  *cs = CRITICAL_SECTION{};
  cs->LockCount = kFree;
}

void EnterCriticalSection(LPCRITICAL_SECTION cs) {
  DWORD_PTR self = GetCurrentThreadId();
  if (owner_of(cs).load(std::memory_order_relaxed) == self) {
    ++cs->RecursionCount;
    return;
  }
  if (try_take_free(cs)) {
    take(cs, self);
    return;
  }
  // Sections guard short stretches of work: a waiter that slept at once would pay a wake-up
  // costing far more than the stretch, so it spins a little first, watching the word rather
  // than hammering it, which would pull its line away from the owner.
  for (int i = 0; i < kSpinCount; ++i) {
    if (lock_word(cs).load(std::memory_order_relaxed) == kFree && try_take_free(cs)) {
      take(cs, self);
      return;
    }
    cpu_relax();
  }
  // Marked as slept on, so the leaving owner wakes someone; a thread that takes it this way
  // keeps the mark, as it cannot know whether others still sleep.
  while (lock_word(cs).exchange(kHeldWithSleepers, std::memory_order_acquire) != kFree)
    futex_wait(&cs->LockCount, kHeldWithSleepers);
  take(cs, self);
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
  DWORD_PTR self = GetCurrentThreadId();
  if (owner_of(cs).load(std::memory_order_relaxed) == self) {
    ++cs->RecursionCount;
    return TRUE;
  }
  if (!try_take_free(cs)) return FALSE;
  take(cs, self);
  return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION cs) {
  // Leaving a section the caller does not hold would unlock someone else's; ignore it.
  if (owner_of(cs).load(std::memory_order_relaxed) != GetCurrentThreadId()) return;
  if (--cs->RecursionCount > 0) return;
  owner_of(cs).store(0, std::memory_order_relaxed);
  if (lock_word(cs).exchange(kFree, std::memory_order_release) == kHeldWithSleepers)
    futex_wake_one(&cs->LockCount);
}

void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
  if (cs == nullptr) return;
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
