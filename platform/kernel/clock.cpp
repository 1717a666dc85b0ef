/*
 * The machine's clock; see w32/clock.h.
 */
#include "w32/clock.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace w32::clock {
namespace {

// Serves time from the host's steady clock or from a counter that moves only on request; the first
// query settles which, unless use_virtual() already did.
std::atomic<int> g_mode{-1};  // -1 not chosen yet, 0 real, 1 virtual
std::atomic<uint64_t> g_virtual_now{10000};

bool virtual_mode() {
  int m = g_mode.load(std::memory_order_acquire);
  if (m < 0) {
    const char* e = std::getenv("W32_CLOCK");
    int want = (e && std::strcmp(e, "virtual") == 0) ? 1 : 0;
    // If use_virtual() got in first, the exchange fails and its choice stands.
    g_mode.compare_exchange_strong(m, want);
    m = g_mode.load();
  }
  return m == 1;
}

uint64_t real_ms() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

uint64_t now_ms() {
  return virtual_mode() ? g_virtual_now.load(std::memory_order_acquire) : real_ms();
}

bool is_virtual() {
  return virtual_mode();
}

void use_virtual(bool on, uint64_t start_ms) {
  // Stored before the mode, so a reader that sees the switch also sees this start.
  if (on) g_virtual_now.store(start_ms);
  g_mode.store(on ? 1 : 0, std::memory_order_release);
}

void advance_to(uint64_t ms) {
  uint64_t cur = g_virtual_now.load();
  while (cur < ms && !g_virtual_now.compare_exchange_weak(cur, ms)) {
  }
}

void advance(uint64_t ms) {
  g_virtual_now.fetch_add(ms);
}

void sleep_ms(uint64_t ms) {
  if (virtual_mode()) {
    // Overlapping sleeps don't add up: two threads that both read 100 and sleep 50 leave 150, not
    // 200.
    advance_to(now_ms() + ms);
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace w32::clock
