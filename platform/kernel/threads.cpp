/*
 * Threads: CreateThread and ResumeThread, exit codes, priorities, and the ids and pseudo
 * handles of the caller.
 *
 * Each platform thread is a detached host thread that keeps its own reference to its object,
 * so closing the handle early neither stops the thread nor frees what it still reports into.
 * The handle is waitable: it becomes signalled once the start routine has returned and the
 * thread has given up the mutexes it still owned. Thread ids are the host's thread ids, so the
 * id CreateThread reports is the one the thread itself sees from GetCurrentThreadId.
 */
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>

#include "kernel/handles.h"
#include "kernel/mutexes.h"
#include "w32/kernel.h"
#include "w32/machine.h"

namespace w32::kernel {
namespace {

thread_local DWORD t_thread_id = 0;

DWORD host_thread_id() {
  if (t_thread_id == 0) t_thread_id = static_cast<DWORD>(syscall(SYS_gettid));
  return t_thread_id;
}

// Everything but the start routine is guarded by wait_mutex().
class Thread final : public Object {
 public:
  Thread(LPTHREAD_START_ROUTINE start, LPVOID param, DWORD suspend_count)
      : start_(start), param_(param), suspend_count_(suspend_count) {}

  ObjectKind kind() const override { return ObjectKind::Thread; }
  bool waitable() const override { return true; }
  bool signalled() const override { return ended_; }

  void run() {
    {
      std::unique_lock<std::mutex> lock(wait_mutex());
      id_ = host_thread_id();
      wait_cv().notify_all();
      wait_cv().wait(lock, [this] { return suspend_count_ == 0; });
    }
    DWORD code = start_(param_);
    abandon_owned_mutexes();
    {
      std::lock_guard<std::mutex> g(wait_mutex());
      exit_code_ = code;
      ended_ = true;
    }
    wait_cv().notify_all();
  }

  // The creator waits for the id, so that it can report it before the thread may run.
  DWORD wait_for_id() {
    std::unique_lock<std::mutex> lock(wait_mutex());
    wait_cv().wait(lock, [this] { return id_ != 0; });
    return id_;
  }

  DWORD resume() {
    DWORD previous;
    {
      std::lock_guard<std::mutex> g(wait_mutex());
      previous = suspend_count_;
      if (suspend_count_ > 0) --suspend_count_;
    }
    if (previous == 1) wait_cv().notify_all();
    return previous;
  }

  DWORD exit_code() const {
    std::lock_guard<std::mutex> g(wait_mutex());
    return ended_ ? exit_code_ : STILL_ACTIVE;
  }

  // The host id while the thread runs, 0 after its end (the id may then name another thread).
  DWORD running_id() const {
    std::lock_guard<std::mutex> g(wait_mutex());
    return ended_ ? 0 : id_;
  }

 private:
  const LPTHREAD_START_ROUTINE start_;
  const LPVOID param_;
  DWORD suspend_count_;
  DWORD id_ = 0;
  bool ended_ = false;
  DWORD exit_code_ = 0;
};

void* trampoline(void* arg) {
  std::unique_ptr<std::shared_ptr<Thread>> self(static_cast<std::shared_ptr<Thread>*>(arg));
  (*self)->run();
  return nullptr;
}

bool valid_priority(int p) {
  return (p >= THREAD_PRIORITY_BELOW_NORMAL - 1 && p <= THREAD_PRIORITY_HIGHEST) || p == -15 ||
         p == 15;
}

// The host's nice value for a platform priority: each step of the platform's scale is a few
// nice levels, and the two extremes (idle, time critical) the ends of the range.
int nice_for(int priority) {
  if (priority == 15) return -20;
  if (priority == -15) return 19;
  return -5 * priority;
}

}  // namespace
}  // namespace w32::kernel

using w32::kernel::Thread;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stack_size, LPTHREAD_START_ROUTINE start,
                    LPVOID param, DWORD flags, LPDWORD thread_id) {
  if (start == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto thread = std::make_shared<Thread>(start, param, (flags & CREATE_SUSPENDED) ? 1u : 0u);

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  if (stack_size > 0) {
    SIZE_T page = static_cast<SIZE_T>(sysconf(_SC_PAGESIZE));
    SIZE_T size = std::max<SIZE_T>(stack_size, PTHREAD_STACK_MIN);
    pthread_attr_setstacksize(&attr, (size + page - 1) / page * page);
  }
  auto* arg = new std::shared_ptr<Thread>(thread);
  pthread_t host;
  int rc = pthread_create(&host, &attr, w32::kernel::trampoline, arg);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete arg;
    SetLastError(rc == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : w32::path::error_from_errno(rc));
    return nullptr;
  }
  DWORD id = thread->wait_for_id();
  if (thread_id) *thread_id = id;
  return w32::kernel::add(std::move(thread));
}

DWORD ResumeThread(HANDLE h) {
  if (h == w32::kernel::current_thread_handle()) return 0;  // it runs, or it could not ask
  std::shared_ptr<Thread> t = w32::kernel::lookup_as<Thread>(h);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  return t->resume();
}

BOOL GetExitCodeThread(HANDLE h, LPDWORD exit_code) {
  if (exit_code == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (h == w32::kernel::current_thread_handle()) {
    *exit_code = STILL_ACTIVE;
    return TRUE;
  }
  std::shared_ptr<Thread> t = w32::kernel::lookup_as<Thread>(h);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *exit_code = t->exit_code();
  return TRUE;
}

BOOL SetThreadPriority(HANDLE h, int priority) {
  if (!w32::kernel::valid_priority(priority)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD id;
  if (h == w32::kernel::current_thread_handle()) {
    id = GetCurrentThreadId();
  } else {
    std::shared_ptr<Thread> t = w32::kernel::lookup_as<Thread>(h);
    if (!t) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    id = t->running_id();
  }
  // Best effort: raising a priority needs a privilege the process may lack, and the platform's
  // callers treat a priority as advice, so a refusal of the host is not a failure.
  if (id != 0) setpriority(PRIO_PROCESS, static_cast<id_t>(id), w32::kernel::nice_for(priority));
  return TRUE;
}

DWORD GetCurrentThreadId(void) {
  return w32::kernel::host_thread_id();
}
DWORD GetCurrentProcessId(void) {
  return static_cast<DWORD>(getpid());
}
HANDLE GetCurrentProcess(void) {
  return w32::kernel::current_process_handle();
}
HANDLE GetCurrentThread(void) {
  return w32::kernel::current_thread_handle();
}
