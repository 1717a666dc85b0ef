/*
 * Activation, keyboard focus, mouse capture, cursors and the key state.
 */
#include "user/focus.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "user/window_manager.h"

namespace w32::user {

namespace {
// The keys as they are now, one byte for each virtual key: bit 0x80 while held, bit 1 the toggle.
// The array is never freed, so it stays usable during static destruction, and its atomic elements
// are read and written without state().mu.
std::array<std::atomic<uint8_t>, 256>& keys() {
  static auto* k = new std::array<std::atomic<uint8_t>, 256>{};
  return *k;
}
}  // namespace

namespace {
// The key state as the thread's message retrieval has seen it: GetKeyState answers for the
// message being handled, not for the keyboard now, so a shortcut posted as Ctrl down, N down,
// N up, Ctrl up still reads Ctrl as held while its N is translated.
std::array<uint8_t, 256>& sync_keys() {
  thread_local std::array<uint8_t, 256> k{};
  return k;
}

// Works out a key's next byte. From 0x00 a press gives 0x81, an auto-repeated press leaves 0x81
// because the held bit is already set, letting go gives 0x01, and the next press gives 0x80 with
// the toggle off again.
uint8_t pressed(uint8_t v, bool down) {
  if (down && !(v & 0x80)) v ^= 1;  // the toggle bit flips on each press
  return static_cast<uint8_t>(down ? (v | 0x80) : (v & ~0x80));
}
}  // namespace

void set_key_state(int vk, bool down) {
  if (vk < 0 || vk > 255) return;
  auto& k = keys()[vk];
  k.store(pressed(k.load(), down));
}

// Updates the calling thread's own table only; messages other than the four key messages leave it
// alone.
void note_retrieved_key(const MSG& m) {
  bool down;
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      down = true;
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      down = false;
      break;
    default:
      return;
  }
  // wParam is unsigned, so this one test keeps the index within the 256 entries.
  if (m.wParam > 255) return;
  auto& k = sync_keys()[m.wParam];
  k = pressed(k, down);
}

void set_cursor_pos(POINT pt) {
  std::lock_guard<std::recursive_mutex> g(state().mu);
  state().cursor_pos = pt;
}

// The active window and the stacking order change under the lock, but the messages go out after it
// is released, so other threads are not held up while window procedures run.
void activate_window(HWND hwnd, bool by_click) {
  State& st = state();
  HWND old;
  {
    std::lock_guard<std::recursive_mutex> g(st.mu);
    auto w = find(hwnd);
    if (!w || w->parent || w->destroying) return;
    old = st.active;
    if (old == hwnd) return;
    st.active = hwnd;
    // The active window comes to the top of its band.
    auto& t = st.top_level;
    t.erase(std::remove(t.begin(), t.end(), hwnd), t.end());
    auto pos = t.begin();
    // The front of the list is the top of the screen. An ordinary window goes in behind the
    // leading topmost ones: with [T1, T2, A, B], activating B gives [T1, T2, B, A].
    if (!(w->ex_style & WS_EX_TOPMOST)) {
      while (pos != t.end()) {
        auto o = find(*pos);
        if (!o || !(o->ex_style & WS_EX_TOPMOST)) break;
        ++pos;
      }
    }
    t.insert(pos, hwnd);
    // Its owned windows (dialogs, viewers) come along and stay above it, in their order.
    std::vector<HWND> owned;
    for (HWND o : t) {
      if (o == hwnd) continue;
      // Follows the whole chain of owners, so a dialog owned by another dialog of hwnd is
      // collected too.
      for (auto ow = find(o); ow && ow->owner;) {
        if (ow->owner == hwnd) {
          owned.push_back(o);
          break;
        }
        ow = find(ow->owner);
      }
    }
    if (!owned.empty()) {
      // Moved only after the loop above, since erasing would invalidate its iterators. If D is
      // owned by B, [B, A, D] becomes [D, B, A].
      for (HWND o : owned) t.erase(std::remove(t.begin(), t.end(), o), t.end());
      auto at = std::find(t.begin(), t.end(), hwnd);
      t.insert(at, owned.begin(), owned.end());
    }
  }
  if (old && find(old)) {
    call_proc(old, WM_NCACTIVATE, FALSE, 0);
    call_proc(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
  }
  // The old window's handlers have just run and may have destroyed hwnd.
  if (!find(hwnd)) return;
  call_proc(hwnd, WM_NCACTIVATE, TRUE, 0);
  call_proc(hwnd, WM_ACTIVATE, MAKEWPARAM(by_click ? WA_CLICKACTIVE : WA_ACTIVE, IsIconic(hwnd)),
            reinterpret_cast<LPARAM>(old));
}

}  // namespace w32::user

using namespace w32::user;

HWND SetActiveWindow(HWND hwnd) {
  HWND old = GetActiveWindow();
  HWND top = top_level_of(hwnd);
  if (!top) return nullptr;
  activate_window(top, false);
  return old;
}

HWND GetActiveWindow(void) {
  std::lock_guard<std::recursive_mutex> g(state().mu);
  return state().active;
}

BOOL SetForegroundWindow(HWND hwnd) {
  if (!find(hwnd)) return FALSE;
  SetActiveWindow(hwnd);
  return TRUE;
}

HWND GetForegroundWindow(void) {
  return GetActiveWindow();
}

// Null takes the focus away, and then only WM_KILLFOCUS is sent. Otherwise the window's top-level
// window is activated first if need be.
HWND SetFocus(HWND hwnd) {
  State& st = state();
  HWND old;
  {
    std::lock_guard<std::recursive_mutex> g(st.mu);
    old = st.focus;
  }
  if (hwnd) {
    auto w = find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    HWND top = top_level_of(hwnd);
    if (GetActiveWindow() != top) {
      activate_window(top, false);
      std::lock_guard<std::recursive_mutex> g(st.mu);
      // Handlers of WM_ACTIVATE may move the focus, as a dialog does when it restores its own, so
      // the earlier value may be out of date.
      old = st.focus;
    }
  }
  if (old == hwnd) return old;
  {
    std::lock_guard<std::recursive_mutex> g(st.mu);
    st.focus = hwnd;
  }
  if (old && find(old)) call_proc(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // A WM_KILLFOCUS handler may have destroyed hwnd or moved the focus on; the nested call has then
  // sent its own messages, and a WM_SETFOCUS here would be wrong.
  if (hwnd && find(hwnd) && GetFocus() == hwnd)
    call_proc(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus(void) {
  std::lock_guard<std::recursive_mutex> g(state().mu);
  return state().focus;
}

HWND SetCapture(HWND hwnd) {
  State& st = state();
  HWND old;
  {
    std::lock_guard<std::recursive_mutex> g(st.mu);
    old = st.capture;
    // An unknown handle clears the capture instead of leaving it with the old window.
    st.capture = find(hwnd) ? hwnd : nullptr;
  }
  if (old && old != hwnd && find(old))
    call_proc(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture(void) {
  State& st = state();
  HWND old;
  {
    std::lock_guard<std::recursive_mutex> g(st.mu);
    old = st.capture;
    st.capture = nullptr;
  }
  if (old && find(old)) call_proc(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture(void) {
  std::lock_guard<std::recursive_mutex> g(state().mu);
  return state().capture;
}

BOOL GetCursorPos(LPPOINT pt) {
  if (!pt) return FALSE;
  std::lock_guard<std::recursive_mutex> g(state().mu);
  *pt = state().cursor_pos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  set_cursor_pos(POINT{x, y});
  return TRUE;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  // The standard cursors are numbered resources of the system; their handles carry the id.
  if (!instance && IS_INTRESOURCE(name))
    return reinterpret_cast<HCURSOR>(0x20000 + reinterpret_cast<ULONG_PTR>(name));
  // Resource ids fit in 16 bits, so the two ranges cannot overlap: id 5 gives 0x20005 for the
  // system and 0x30005 for a program. A cursor asked for by a string name gives null.
  if (IS_INTRESOURCE(name))
    return reinterpret_cast<HCURSOR>(0x30000 + reinterpret_cast<ULONG_PTR>(name));
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  std::lock_guard<std::recursive_mutex> g(state().mu);
  HCURSOR old = state().cursor;
  state().cursor = cursor;
  return old;
}

HCURSOR GetCursor(void) {
  std::lock_guard<std::recursive_mutex> g(state().mu);
  return state().cursor;
}

int ShowCursor(BOOL show) {
  static std::atomic<int> count{0};
  return show ? ++count : --count;
}

SHORT GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  uint8_t v = sync_keys()[vk];
  // Mouse buttons are not queued as keys: their state is the current one.
  if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON) v = keys()[vk].load();
  // A held key sets the sign bit, so callers may test for a negative result or for 0x8000; a byte
  // of 0x81 returns 0x8001.
  return static_cast<SHORT>(((v & 0x80) ? 0x8000 : 0) | (v & 1));
}

SHORT GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  return static_cast<SHORT>((keys()[vk].load() & 0x80) ? 0x8000 : 0);
}
