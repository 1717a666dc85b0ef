/*
 * What changed in each top-level window since a host last presented it: rectangles from the
 * painting (EndPaint's area, a released window DC's area, a repainted frame), gathered on the
 * top-level window in its own coordinates. Recorded only while a host asks for it, so the
 * headless desktop pays nothing. A change of unknown extent (the generic mark_dirty) means
 * every window is redrawn whole.
 */
#include <atomic>
#include <map>
#include <mutex>

#include "display/changes.h"
#include "user/internal.h"
#include "w32/display.h"

namespace w32::display {
namespace {

// Beyond this many separate rectangles a window is simply redrawn whole.
constexpr size_t kMaxRects = 16;

struct Entry {
  std::vector<RECT> rects;
  bool all = false;
  uint64_t seen_epoch = 0;
};

struct Store {
  std::mutex mu;
  std::map<HWND, Entry> windows;
};
Store& store() {
  static Store* s = new Store;
  return *s;
}

std::atomic<bool> g_tracking{false};
std::atomic<uint64_t> g_epoch{1};  // moves on every change of unknown extent

}  // namespace

void track_damage(bool on) {
  g_tracking = on;
  if (on) return;
  Store& s = store();
  std::lock_guard<std::mutex> g(s.mu);
  s.windows.clear();
}

void mark_everything_dirty() {
  g_epoch.fetch_add(1, std::memory_order_relaxed);
}

void mark_dirty(HWND hwnd, const RECT* rect) {
  mark_dirty_generation();
  if (!g_tracking.load(std::memory_order_relaxed)) return;
  HWND top = nullptr;
  RECT r;
  if (!w32::user::area_on_top_level(hwnd, rect, &top, &r)) return;
  Store& s = store();
  std::lock_guard<std::mutex> g(s.mu);
  Entry& e = s.windows[top];
  if (e.all) return;
  for (RECT& old : e.rects) {
    RECT u;
    // Contained or overlapping rectangles merge; most repaints repeat the same area.
    if (IntersectRect(&u, &old, &r)) {
      UnionRect(&old, &old, &r);
      return;
    }
  }
  if (e.rects.size() >= kMaxRects) {
    e.all = true;
    e.rects.clear();
    return;
  }
  e.rects.push_back(r);
}

Damage take_damage(HWND top) {
  Damage d;
  Store& s = store();
  std::lock_guard<std::mutex> g(s.mu);
  Entry& e = s.windows[top];
  const uint64_t epoch = g_epoch.load(std::memory_order_relaxed);
  d.all = e.all || e.seen_epoch != epoch;
  if (!d.all) d.rects = std::move(e.rects);
  e = Entry{};
  e.seen_epoch = epoch;
  return d;
}

void forget_damage(HWND top) {
  Store& s = store();
  std::lock_guard<std::mutex> g(s.mu);
  s.windows.erase(top);
}

}  // namespace w32::display
