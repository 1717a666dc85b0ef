/*
 * Threads, synchronisation objects and page allocation: what the recording chain relies on
 * (events that release the right waiters, timed waits on the machine's clock, thread handles
 * that signal their end, recursive critical sections, zeroed page-aligned blocks).
 *
 * Nothing here sleeps: a thread that must be inside a wait first is made to wait on something
 * only the test releases, and timeouts run on the virtual clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "w32/clock.h"
#include "w32/kernel.h"
#include "w32test/fresh_machine.h"

namespace {

using SyncTest = w32test::MachineTest;

struct WaitJob {
  HANDLE object;
  DWORD timeout;
  std::atomic<int>* released;
};

DWORD WINAPI wait_once(LPVOID p) {
  auto* job = static_cast<WaitJob*>(p);
  DWORD r = WaitForSingleObject(job->object, job->timeout);
  if (r == WAIT_OBJECT_0) job->released->fetch_add(1);
  return r;
}

DWORD WINAPI return_param(LPVOID p) {
  return static_cast<DWORD>(reinterpret_cast<uintptr_t>(p));
}

// Starts n threads that each wait once on object; returns their handles.
std::vector<HANDLE> start_waiters(int n, WaitJob* job) {
  std::vector<HANDLE> threads;
  for (int i = 0; i < n; ++i) {
    HANDLE t = CreateThread(nullptr, 0, wait_once, job, 0, nullptr);
    EXPECT_NE(t, nullptr);
    threads.push_back(t);
  }
  return threads;
}

void join_and_close(const std::vector<HANDLE>& threads) {
  for (HANDLE t : threads) {
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(t));
  }
}

TEST_F(SyncTest, AutoResetEventReleasesExactlyOneWaiterPerSignal) {
  HANDLE ev = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  ASSERT_NE(ev, nullptr);
  std::atomic<int> released{0};
  WaitJob job{ev, INFINITE, &released};
  std::vector<HANDLE> threads = start_waiters(3, &job);

  // Each signal ends exactly one wait: after it, one thread ends and the others keep waiting.
  HANDLE list[3] = {threads[0], threads[1], threads[2]};
  for (int signals = 1; signals <= 2; ++signals) {
    ASSERT_TRUE(SetEvent(ev));
    DWORD r = WaitForMultipleObjects(3, list, FALSE, INFINITE);
    ASSERT_LT(r, WAIT_OBJECT_0 + 3);
    // The ended thread's slot now names something that never signals.
    list[r - WAIT_OBJECT_0] = GetCurrentThread();
    EXPECT_EQ(WaitForMultipleObjects(3, list, FALSE, 20), WAIT_TIMEOUT);
    EXPECT_EQ(released.load(), signals);
  }

  ASSERT_TRUE(SetEvent(ev));
  join_and_close(threads);
  EXPECT_EQ(released.load(), 3);
  // The last signal was consumed too: the event is not left set.
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(CloseHandle(ev));
}

TEST_F(SyncTest, ManualResetEventReleasesEveryWaiterAndStaysSet) {
  HANDLE ev = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(ev, nullptr);
  std::atomic<int> released{0};
  WaitJob job{ev, INFINITE, &released};
  std::vector<HANDLE> threads = start_waiters(4, &job);
  ASSERT_TRUE(SetEvent(ev));
  join_and_close(threads);
  EXPECT_EQ(released.load(), 4);
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_OBJECT_0);
  ASSERT_TRUE(ResetEvent(ev));
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(CloseHandle(ev));
}

TEST_F(SyncTest, InitialStateAndResetAreObserved) {
  struct Case {
    BOOL manual;
    BOOL initial;
    DWORD first;
    DWORD second;
  } cases[] = {
      {FALSE, TRUE, WAIT_OBJECT_0, WAIT_TIMEOUT},  // auto-reset: the first wait takes it
      {TRUE, TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0},
      {FALSE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
  };
  for (const Case& c : cases) {
    HANDLE ev = CreateEventA(nullptr, c.manual, c.initial, nullptr);
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ(WaitForSingleObject(ev, 0), c.first) << c.manual << c.initial;
    EXPECT_EQ(WaitForSingleObject(ev, 0), c.second) << c.manual << c.initial;
    CloseHandle(ev);
  }
}

TEST_F(SyncTest, PulseReleasesOnlyThreadsAlreadyWaiting) {
  HANDLE ev = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE gate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // Nobody waits: the pulse is lost and leaves the event unsignalled.
  ASSERT_TRUE(PulseEvent(ev));
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);

  // A waiter on {ev, gate} inside its wait is released by a pulse of ev with index 0. The test
  // cannot see that the thread is waiting, so it pulses until the thread has ended.
  struct Job {
    HANDLE pair[2];
  } job{{ev, gate}};
  HANDLE t = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        return WaitForMultipleObjects(2, static_cast<Job*>(p)->pair, FALSE, INFINITE);
      },
      &job, 0, nullptr);
  ASSERT_NE(t, nullptr);
  while (WaitForSingleObject(t, 0) == WAIT_TIMEOUT) PulseEvent(ev);
  DWORD code = 99;
  ASSERT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);
  CloseHandle(t);
  CloseHandle(gate);
  CloseHandle(ev);
}

struct TimedJob {
  HANDLE ev;
  DWORD single, any, all;
};

DWORD WINAPI wait_an_hour(LPVOID p) {
  auto* job = static_cast<TimedJob*>(p);
  HANDLE pair[2] = {job->ev, GetCurrentThread()};
  job->single = WaitForSingleObject(job->ev, 3600 * 1000);
  job->any = WaitForMultipleObjects(2, pair, FALSE, 3600 * 1000);
  job->all = WaitForMultipleObjects(2, pair, TRUE, 3600 * 1000);
  return 0;
}

TEST_F(SyncTest, TimedWaitsTimeOutWhenTheVirtualClockPassesTheirDeadline) {
  ASSERT_TRUE(w32::clock::is_virtual());
  TimedJob job{CreateEventA(nullptr, FALSE, FALSE, nullptr), 0, 0, 0};
  HANDLE t = CreateThread(nullptr, 0, wait_an_hour, &job, 0, nullptr);
  ASSERT_NE(t, nullptr);
  // Hour-long waits end as soon as virtual time passes them; nothing waits real time.
  while (WaitForSingleObject(t, 0) == WAIT_TIMEOUT) w32::clock::advance(3600 * 1000);
  EXPECT_EQ(job.single, WAIT_TIMEOUT);
  EXPECT_EQ(job.any, WAIT_TIMEOUT);
  EXPECT_EQ(job.all, WAIT_TIMEOUT);
  CloseHandle(t);
  CloseHandle(job.ev);
}

TEST_F(SyncTest, WaitForAllTakesEveryObjectTogether) {
  HANDLE a = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  HANDLE b = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE both[2] = {a, b};
  // Only a is set: a wait on all must not consume it.
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
  SetEvent(b);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_TIMEOUT);
  SetEvent(b);
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  CloseHandle(a);
  CloseHandle(b);
}

TEST_F(SyncTest, BadHandlesAndArgumentsFail) {
  HANDLE ev = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE bogus = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x7ff0));
  SetLastError(0);
  EXPECT_EQ(WaitForSingleObject(bogus, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  HANDLE twice[2] = {ev, ev};
  EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(WaitForMultipleObjects(0, twice, FALSE, 0), WAIT_FAILED);
  EXPECT_FALSE(SetEvent(bogus));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_TRUE(CloseHandle(ev));
  EXPECT_FALSE(SetEvent(ev));  // closed
}

TEST_F(SyncTest, NamedEventsShareOneObject) {
  HANDLE a = CreateEventA(nullptr, TRUE, FALSE, "RecordStop");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE b = CreateEventA(nullptr, FALSE, TRUE, "RecordStop");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_TIMEOUT);  // the first creation's state holds
  SetEvent(b);
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0);
  EXPECT_EQ(CreateMutexA(nullptr, FALSE, "RecordStop"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(a);
  CloseHandle(b);
}

TEST_F(SyncTest, ThreadHandleSignalsAtItsEndWithItsExitCode) {
  DWORD id = 0;
  HANDLE t = CreateThread(nullptr, 0, return_param, reinterpret_cast<LPVOID>(uintptr_t{42}),
                          CREATE_SUSPENDED, &id);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, GetCurrentThreadId());
  // Suspended: it cannot have run, so it cannot have ended.
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(SetThreadPriority(t, THREAD_PRIORITY_BELOW_NORMAL));
  EXPECT_EQ(ResumeThread(t), 1u);
  EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, 42u);
  // Still signalled for every later wait.
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_OBJECT_0);
  EXPECT_EQ(ResumeThread(t), 0u);
  EXPECT_TRUE(CloseHandle(t));
}

TEST_F(SyncTest, ThreadReportsTheIdItRunsUnder) {
  DWORD reported = 0;
  HANDLE t = CreateThread(
      nullptr, 64 * 1024, [](LPVOID) -> DWORD { return GetCurrentThreadId(); }, nullptr, 0,
      &reported);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(t, &code);
  EXPECT_EQ(code, reported);
  CloseHandle(t);
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
}

TEST_F(SyncTest, PseudoHandlesAndPriorities) {
  EXPECT_NE(GetCurrentProcessId(), 0u);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(GetCurrentThread(), &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  for (int p : {THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                THREAD_PRIORITY_BELOW_NORMAL})
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), p)) << p;
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
  EXPECT_FALSE(SetThreadPriority(GetCurrentThread(), 7));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(CloseHandle(GetCurrentThread()));
  EXPECT_TRUE(CloseHandle(GetCurrentProcess()));
}

TEST_F(SyncTest, MutexIsRecursiveForItsOwnerAndAbandonedAtItsEnd) {
  HANDLE m = CreateMutexA(nullptr, TRUE, nullptr);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);  // owner again
  HANDLE other = CreateThread(
      nullptr, 0, [](LPVOID p) -> DWORD { return WaitForSingleObject(static_cast<HANDLE>(p), 0); },
      m, 0, nullptr);
  WaitForSingleObject(other, INFINITE);
  DWORD code = 0;
  GetExitCodeThread(other, &code);
  EXPECT_EQ(code, WAIT_TIMEOUT);
  CloseHandle(other);

  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_FALSE(ReleaseMutex(m));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));

  // A thread that ends holding it hands it on as abandoned.
  HANDLE taker = CreateThread(
      nullptr, 0, [](LPVOID p) -> DWORD { return WaitForSingleObject(static_cast<HANDLE>(p), 0); },
      m, 0, nullptr);
  WaitForSingleObject(taker, INFINITE);
  GetExitCodeThread(taker, &code);
  EXPECT_EQ(code, WAIT_OBJECT_0);
  CloseHandle(taker);
  EXPECT_EQ(WaitForSingleObject(m, INFINITE), WAIT_ABANDONED);
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(m));
  CloseHandle(m);
}

struct CsJob {
  CRITICAL_SECTION cs;
  long counter = 0;
};

DWORD WINAPI count_under_lock(LPVOID p) {
  auto* job = static_cast<CsJob*>(p);
  for (int i = 0; i < 20000; ++i) {
    EnterCriticalSection(&job->cs);
    EnterCriticalSection(&job->cs);  // recursion must not deadlock or unlock early
    ++job->counter;
    LeaveCriticalSection(&job->cs);
    ++job->counter;
    LeaveCriticalSection(&job->cs);
  }
  return 0;
}

TEST_F(SyncTest, CriticalSectionIsRecursiveAndExcludesOtherThreads) {
  CsJob job;
  InitializeCriticalSection(&job.cs);
  EnterCriticalSection(&job.cs);
  EXPECT_TRUE(TryEnterCriticalSection(&job.cs));
  EXPECT_EQ(job.cs.RecursionCount, 2);
  EXPECT_EQ(job.cs.OwningThread, static_cast<DWORD_PTR>(GetCurrentThreadId()));

  // Held here, so another thread's try must fail.
  HANDLE t = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD { return TryEnterCriticalSection(&static_cast<CsJob*>(p)->cs); }, &job,
      0, nullptr);
  WaitForSingleObject(t, INFINITE);
  DWORD code = 7;
  GetExitCodeThread(t, &code);
  EXPECT_EQ(code, static_cast<DWORD>(FALSE));
  CloseHandle(t);
  LeaveCriticalSection(&job.cs);
  LeaveCriticalSection(&job.cs);
  EXPECT_EQ(job.cs.OwningThread, 0u);

  HANDLE workers[4];
  for (HANDLE& w : workers) w = CreateThread(nullptr, 0, count_under_lock, &job, 0, nullptr);
  EXPECT_EQ(WaitForMultipleObjects(4, workers, TRUE, INFINITE), WAIT_OBJECT_0);
  for (HANDLE w : workers) CloseHandle(w);
  EXPECT_EQ(job.counter, 4 * 20000 * 2);
  DeleteCriticalSection(&job.cs);
  EXPECT_EQ(job.cs.impl, nullptr);
}

TEST_F(SyncTest, InterlockedOperationsReturnTheNewOrOldValue) {
  LONG v = 5;
  EXPECT_EQ(InterlockedIncrement(&v), 6);
  EXPECT_EQ(InterlockedDecrement(&v), 5);
  EXPECT_EQ(InterlockedExchange(&v, 9), 5);
  EXPECT_EQ(v, 9);
}

TEST_F(SyncTest, VirtualAllocGivesAlignedZeroedPages) {
  const SIZE_T page = 4096;
  auto* p = static_cast<unsigned char*>(VirtualAlloc(nullptr, 131072, MEM_COMMIT, PAGE_READWRITE));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (64 * 1024), 0u);
  std::vector<unsigned char> zeros(131072, 0);
  EXPECT_EQ(std::memcmp(p, zeros.data(), zeros.size()), 0);
  std::memset(p, 0xAB, 131072);
  EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));

  // Reserve, then commit a part: committed pages are usable and zero, a commit outside fails.
  auto* r =
      static_cast<unsigned char*>(VirtualAlloc(nullptr, 16 * page, MEM_RESERVE, PAGE_NOACCESS));
  ASSERT_NE(r, nullptr);
  auto* c =
      static_cast<unsigned char*>(VirtualAlloc(r + page + 10, 100, MEM_COMMIT, PAGE_READWRITE));
  EXPECT_EQ(c, r + page);
  c[0] = 1;
  c[page - 1] = 2;
  EXPECT_EQ(c[1], 0);
  // Committing again keeps the bytes; decommitting and committing again zeroes them.
  ASSERT_EQ(VirtualAlloc(c, page, MEM_COMMIT, PAGE_READWRITE), c);
  EXPECT_EQ(c[0], 1);
  EXPECT_TRUE(VirtualFree(c, page, MEM_DECOMMIT));
  ASSERT_EQ(VirtualAlloc(c, page, MEM_COMMIT, PAGE_READWRITE), c);
  EXPECT_EQ(c[0], 0);
  EXPECT_EQ(VirtualAlloc(r + 16 * page, page, MEM_COMMIT, PAGE_READWRITE), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  EXPECT_FALSE(VirtualFree(r + page, 0, MEM_RELEASE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  EXPECT_FALSE(VirtualFree(r, page, MEM_RELEASE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(VirtualFree(r, 0, MEM_RELEASE));
  EXPECT_FALSE(VirtualFree(r, 0, MEM_RELEASE));  // already released

  EXPECT_EQ(VirtualAlloc(nullptr, 0, MEM_COMMIT, PAGE_READWRITE), nullptr);
  EXPECT_EQ(VirtualAlloc(nullptr, page, MEM_COMMIT, 0x80), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
