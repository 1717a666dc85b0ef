/*
 * The machine's clock: real in programs, virtual in tests.
 *
 * Everything that the platform times (GetTickCount, Sleep, timed waits, window timers, capture
 * pacing) reads this clock, so that a test can run a 20-retry, 2-second loop in microseconds by
 * moving virtual time instead of waiting for it. This is our own interface, not the platform's.
 */
#ifndef W32_CLOCK_H
#define W32_CLOCK_H

// The platform's hooks for tests: exported from the library, seen by test targets only.
#pragma GCC visibility push(default)

#ifdef __cplusplus
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace w32::clock {

// Milliseconds on the machine's clock (what GetTickCount reports, before truncation to 32 bits).
uint64_t now_ms();

bool is_virtual();

// Switches the process to virtual time starting at start_ms (tests), or back to real time.
// Chosen also by the environment: W32_CLOCK=virtual.
void use_virtual(bool on, uint64_t start_ms = 10000);

// Virtual time only: moves the clock forward (never back). Listeners (the window manager's
// timers) are told so they can run what fell due; see add_advance_listener.
void advance(uint64_t ms);
void advance_to(uint64_t ms);

// Sleep on the machine's clock: real sleep, or in virtual time an advance to the wake-up time.
void sleep_ms(uint64_t ms);

// Waits on cv until pred() holds or the clock reaches deadline_ms. In virtual time the wait also
// ends when as much real time has passed as the virtual timeout allowed, and then moves the clock
// to the deadline: another thread doing real work is waited for, a lone waiter does not hang.
// Returns pred().
template <class Pred>
bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                uint64_t deadline_ms, Pred pred) {
  using namespace std::chrono;
  uint64_t start = now_ms();
  if (deadline_ms <= start) return pred();
  if (!is_virtual()) {
    return cv.wait_for(lock, milliseconds(deadline_ms - start), pred);
  }
  auto real_end = steady_clock::now() + milliseconds(deadline_ms - start);
  while (!pred()) {
    if (now_ms() >= deadline_ms) return false;
    if (steady_clock::now() >= real_end) {
      advance_to(deadline_ms);
      return pred();
    }
    cv.wait_for(lock, microseconds(200));
  }
  return true;
}

}  // namespace w32::clock

#endif
#pragma GCC visibility pop

#endif
