/*
 * The bounded byte FIFO: one producer thread pushes runs, one consumer thread pulls them.
 *
 * Every operation runs under the caller's critical section, which several FIFOs may share, so
 * no operation ever waits while holding it: a side that cannot go on leaves the lock and waits
 * on the other side's event for at most 100 ms before looking again. The events only shorten
 * those waits; a lost or stolen signal costs one poll, and the end of the stream (FifoFlush)
 * is noticed at the next poll without any signal.
 *
 * Before it sleeps, a blocked side watches the counts for a short while without the lock: the
 * other side usually makes room or data within the time of one copy, far sooner than a sleeping
 * thread can be woken, and a producer and consumer that took turns sleeping would move one run
 * per wake-up. The counts it watches are therefore stored atomically, though only ever changed
 * under the lock.
 *
 * Watching only pays while the other side streams. Each thread therefore remembers how its
 * last watches went: one that saw its bytes or room come keeps the full watch, one that had to
 * sleep halves the next, down to none, so a consumer fed at frame rate (the multiplexer)
 * sleeps on the event at once instead of spinning before every frame. A sleep that the other
 * side ended within the time of a watch gives the full watch back. Ending the stream sets
 * both events, so a side asleep learns of it at once, not at its next poll.
 *
 * Every write sets the data event, which the multiplexer waits on itself. The space event
 * has no waiter but the writer, so a read sets it only when the writer has said, under the
 * lock, that it is going to sleep: while both sides stream the writer never sleeps, and
 * looking the event up for every read cost more than a small run's copy. The writer says so
 * only after it has looked at the counts under the same lock hold, so any read that makes
 * room comes later, under the lock, and sees the word. The word lives in the ring's
 * allocation, past its last byte and on a line of its own, as the record has no room for it;
 * it is written only when the writer goes to sleep or wakes, so in the steady state both
 * cores keep the line without passing it.
 */
#include <atomic>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "fifokit/fifokit.h"

namespace {

constexpr DWORD kPollMs = 100;
constexpr int kSpins = 20000;
constexpr auto kWatchTime = std::chrono::microseconds(500);  // about kSpins pauses
constexpr size_t kLine = 64;

size_t ring_bytes(unsigned size) {
  return (static_cast<size_t>(size) + kLine - 1) / kLine * kLine;
}

// 1 while the writer sleeps on spaceEvent (or is about to); changed and read under the lock.
int& writer_asleep(Fifo* f) {
  return *reinterpret_cast<int*>(f->ring + ring_bytes(static_cast<unsigned>(f->size)));
}

class Locked {
 public:
  explicit Locked(CRITICAL_SECTION* cs) : cs_(cs) {
    if (cs_) EnterCriticalSection(cs_);
  }
  ~Locked() {
    if (cs_) LeaveCriticalSection(cs_);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  CRITICAL_SECTION* cs_;
};

// The ring copies. A run that reaches the end of the ring continues at its start, and a
// position that reaches the end becomes 0 (never size). Caller holds the lock and has checked
// that len fits.
void copy_in(Fifo* f, const BYTE* src, int len) {
  int room = f->size - f->writePos;
  if (len >= room) {
    std::memcpy(f->ring + f->writePos, src, static_cast<size_t>(room));
    src += room;
    len -= room;
    f->writePos = 0;
  }
  std::memcpy(f->ring + f->writePos, src, static_cast<size_t>(len));
  f->writePos += len;
}

void copy_out(Fifo* f, BYTE* dest, int len) {
  int room = f->size - f->readPos;
  if (len >= room) {
    std::memcpy(dest, f->ring + f->readPos, static_cast<size_t>(room));
    dest += room;
    len -= room;
    f->readPos = 0;
  }
  std::memcpy(dest, f->ring + f->readPos, static_cast<size_t>(len));
  f->readPos += len;
}

// A count read without the lock (only to decide whether to sleep), and its stores.
int peek(int& field) {
  return std::atomic_ref<int>(field).load(std::memory_order_relaxed);
}
void poke(int& field, int v) {
  std::atomic_ref<int>(field).store(v, std::memory_order_relaxed);
}

void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// How long this thread watches before it sleeps; see the file comment.
thread_local int t_watch = kSpins;

// Watches for ready() for up to about half a millisecond; true when it came.
template <class Ready>
bool spin_until(Ready ready) {
  for (int i = 0; i < t_watch; ++i) {
    if (ready()) {
      t_watch = kSpins;
      return true;
    }
    cpu_relax();
  }
  t_watch /= 2;
  return false;
}

void sleep_on(HANDLE event) {
  auto since = std::chrono::steady_clock::now();
  WaitForSingleObject(event, kPollMs);
  if (std::chrono::steady_clock::now() - since < kWatchTime) t_watch = kSpins;
}

// The writer's sleep, unless room() holds by the time it has said it sleeps (then it looks
// again at once).
template <class Room>
void writer_sleep(Fifo* f, Room room) {
  {
    Locked held(f->lock);
    if (f->ring == nullptr || room()) return;
    writer_asleep(f) = 1;
  }
  sleep_on(f->spaceEvent);
  Locked held(f->lock);
  if (f->ring != nullptr) writer_asleep(f) = 0;
}

void close_event(HANDLE& h) {
  if (h) CloseHandle(h);
  h = nullptr;
}

}  // namespace

int FifoOpen(Fifo* fifo, unsigned size, CRITICAL_SECTION* lock) {
  if (fifo == nullptr || lock == nullptr) return 0;
  fifo->lock = lock;
  Locked held(lock);
  // The ring's indices are signed 32-bit; a ring of no bytes could never move one.
  if (size == 0 || size > static_cast<unsigned>(INT_MAX)) return 0;
  fifo->size = static_cast<int>(size);
  const size_t bytes = ring_bytes(size) + kLine;
  fifo->ring = static_cast<BYTE*>(std::aligned_alloc(kLine, bytes));
  if (fifo->ring == nullptr) return 0;
  std::memset(fifo->ring, 0, bytes);
  fifo->freeBytes = fifo->size;
  fifo->writePos = 0;
  fifo->readPos = 0;
  fifo->flushed = 0;
  fifo->spaceEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  fifo->dataEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (fifo->spaceEvent == nullptr || fifo->dataEvent == nullptr) {
    // Without its events a blocked side could only spin; give the FIFO up whole.
    close_event(fifo->spaceEvent);
    close_event(fifo->dataEvent);
    std::free(fifo->ring);
    fifo->ring = nullptr;
    return 0;
  }
  ResetEvent(fifo->spaceEvent);
  ResetEvent(fifo->dataEvent);
  return 1;
}

int FifoClose(Fifo* fifo) {
  if (fifo == nullptr) return 1;
  Locked held(fifo->lock);
  std::free(fifo->ring);
  fifo->ring = nullptr;
  close_event(fifo->spaceEvent);
  close_event(fifo->dataEvent);
  return 1;
}

void FifoFlush(Fifo* fifo) {
  if (fifo == nullptr) return;
  Locked held(fifo->lock);
  poke(fifo->flushed, 1);
  if (fifo->ring == nullptr) return;
  SetEvent(fifo->dataEvent);
  SetEvent(fifo->spaceEvent);
}

int FifoWrite(Fifo* fifo, const BYTE* data, int len) {
  if (fifo == nullptr || data == nullptr || len <= 0) return 0;
  for (;;) {
    {
      Locked held(fifo->lock);
      if (fifo->ring == nullptr) return 0;
      bool go = fifo->flushed || fifo->freeBytes >= len;
      if (go) {
        // Once the stream has ended nothing will make room: queue what fits, maybe nothing.
        if (fifo->flushed && len > fifo->freeBytes) len = fifo->freeBytes;
        copy_in(fifo, data, len);
        poke(fifo->freeBytes, fifo->freeBytes - len);
        SetEvent(fifo->dataEvent);
        return len;
      }
    }
    auto room = [&] { return peek(fifo->flushed) || peek(fifo->freeBytes) >= len; };
    if (!spin_until(room)) writer_sleep(fifo, room);
  }
}

int FifoRead(Fifo* fifo, BYTE* dest, int len) {
  if (fifo == nullptr || dest == nullptr || len <= 0) return 0;
  for (;;) {
    {
      Locked held(fifo->lock);
      if (fifo->ring == nullptr) return 0;
      int used = fifo->size - fifo->freeBytes;
      if (used >= len || fifo->flushed) {
        // A short count is how the consumer learns that the stream has ended and drained.
        if (used < len) len = used;
        copy_out(fifo, dest, len);
        poke(fifo->freeBytes, fifo->freeBytes + len);
        if (writer_asleep(fifo)) SetEvent(fifo->spaceEvent);
        return len;
      }
    }
    if (!spin_until(
            [&] { return peek(fifo->flushed) || fifo->size - peek(fifo->freeBytes) >= len; }))
      sleep_on(fifo->dataEvent);
  }
}

int FifoUsed(Fifo* fifo) {
  if (fifo == nullptr) return 0;
  Locked held(fifo->lock);
  return fifo->size - fifo->freeBytes;
}
