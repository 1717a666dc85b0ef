/*
 * The virtual desktop's display mode and its change counter.
 */
#include <atomic>
#include <cstdio>
#include <mutex>
#include <sstream>

#include "display/changes.h"
#include "w32/display.h"
#include "w32/machine.h"
#include "w32/user.h"

namespace w32::display {
namespace {

// Answers what size and depth the virtual screen has, and counts changes so hosts know when to
// redraw. Until set_mode succeeds, the size comes from the host's monitor or the machine settings;
// from then until restore_mode, the stored mode wins. Both switches update the state under its
// mutex, then mark everything dirty, then broadcast the new size to the windows.
struct ModeState {
  std::mutex mu;
  bool switched = false;
  Mode mode{0, 0, 32};
};
// Never freed, so the mutex outlives static destruction for threads that still ask for the size.
ModeState& mode_state() {
  static ModeState* m = new ModeState;
  return *m;
}
std::atomic<uint64_t> g_generation{1};
// The real monitor's size when a host shows the windows on it; 0: machine.ini's screen.
std::atomic<int> g_native_width{0}, g_native_height{0};

int native_width() {
  int w = g_native_width.load();
  return w > 0 ? w : w32::machine::screen_width();
}
int native_height() {
  int h = g_native_height.load();
  return h > 0 ? h : w32::machine::screen_height();
}

}  // namespace

void set_native_size(int width, int height) {
  g_native_width = width;
  g_native_height = height;
  mark_dirty();
}

bool mode_switched() {
  ModeState& m = mode_state();
  std::lock_guard<std::mutex> g(m.mu);
  return m.switched;
}

int screen_width() {
  ModeState& m = mode_state();
  std::lock_guard<std::mutex> g(m.mu);
  return m.switched ? m.mode.width : native_width();
}

int screen_height() {
  ModeState& m = mode_state();
  std::lock_guard<std::mutex> g(m.mu);
  return m.switched ? m.mode.height : native_height();
}

int screen_bits() {
  ModeState& m = mode_state();
  std::lock_guard<std::mutex> g(m.mu);
  return m.switched ? m.mode.bits : 32;
}

std::vector<Mode> modes() {
  std::vector<Mode> out;
  std::stringstream ss(w32::machine::setting("machine", "display_modes",
                                             "640x480x16,640x480x32,800x600x32,1024x768x32"));
  std::string item;
  while (std::getline(ss, item, ',')) {
    Mode m{};
    // An entry without all three numbers is dropped: "800x600" converts two and is skipped.
    if (std::sscanf(item.c_str(), "%dx%dx%d", &m.width, &m.height, &m.bits) == 3) out.push_back(m);
  }
  Mode native{native_width(), native_height(), 32};
  bool has_native = false;
  for (const Mode& m : out)
    has_native =
        has_native || (m.width == native.width && m.height == native.height && m.bits == 32);
  // With the default list, a 1920x1080 monitor is appended as a fifth mode, while 1024x768 is
  // already there at 32 bits.
  if (!has_native) out.push_back(native);
  return out;
}

bool set_mode(int width, int height, int bits) {
  for (const Mode& m : modes()) {
    if (m.width == width && m.height == height && m.bits == bits) {
      {
        // The lock ends with this block: a window procedure answering the broadcast may call
        // screen_width(), which takes the same non-recursive mutex.
        ModeState& s = mode_state();
        std::lock_guard<std::mutex> g(s.mu);
        s.switched = true;
        s.mode = m;
      }
      mark_dirty();
      SendMessageA(HWND_BROADCAST, WM_DISPLAYCHANGE, bits, MAKELPARAM(width, height));
      return true;
    }
  }
  return false;
}

void restore_mode() {
  {
    ModeState& s = mode_state();
    std::lock_guard<std::mutex> g(s.mu);
    if (!s.switched) return;
    s.switched = false;
  }
  mark_dirty();
  SendMessageA(HWND_BROADCAST, WM_DISPLAYCHANGE, 32, MAKELPARAM(native_width(), native_height()));
}

std::atomic<void (*)()> g_wake{nullptr};
std::atomic<bool> g_wake_armed{false};

void mark_dirty_generation() {
  g_generation.fetch_add(1, std::memory_order_relaxed);
  // The plain load keeps the unarmed case cheap; of several threads painting at once, the exchange
  // lets one through per arming.
  if (g_wake_armed.load(std::memory_order_relaxed) && g_wake_armed.exchange(false))
    if (auto wake = g_wake.load()) wake();
}

void wake_on_change(void (*wake)()) {
  // Stored before the flag, so a thread that finds it armed gets this function.
  g_wake = wake;
  g_wake_armed = wake != nullptr;
}

void mark_dirty() {
  mark_dirty_generation();
  mark_everything_dirty();
}
uint64_t generation() {
  return g_generation.load(std::memory_order_relaxed);
}

}  // namespace w32::display
