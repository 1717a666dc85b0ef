/*
 * The scene the window manager hands the compositor: which windows it holds and in what order,
 * and that a host composes from it with nothing of the window manager's held or even alive.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "display/compositor.h"
#include "gdi/internal.h"
#include "user/window_manager.h"
#include "w32/user.h"
#include "w32/wm.h"
#include "w32test/fresh_machine.h"

namespace {

// Each test creates windows that fill their client area with red, pumps messages so that WM_PAINT
// has run, and then takes a scene with shown_windows. The first test compares the scene's order
// with what GetTopWindow and GetWindow report. The second composes a picture from a scene whose
// window is already destroyed, while another thread holds the window manager's mutex. The red is
// written here as a surface pixel, with red in bits 16 to 23, whereas RGB(255, 0, 0) keeps it in
// the low byte.
constexpr uint32_t kRed = 0x00FF0000;

LRESULT CALLBACK RedProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

class SceneTest : public w32test::MachineTest {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = RedProc;
    wc.lpszClassName = "SceneRed";
    RegisterClassA(&wc);
  }
  HWND top(DWORD style, int x) {
    return CreateWindowExA(0, "SceneRed", "top", WS_OVERLAPPED | WS_CAPTION | style, x, 40, 300,
                           200, nullptr, nullptr, nullptr, nullptr);
  }
  HWND child(HWND parent, DWORD style, int x) {
    return CreateWindowExA(0, "SceneRed", "", WS_CHILD | style, x, 10, 40, 40, parent, nullptr,
                           nullptr, nullptr);
  }
};

std::vector<HWND> hwnds(const w32::display::Scene& scene) {
  std::vector<HWND> out;
  for (const auto& w : scene) out.push_back(w.hwnd);
  return out;
}

// Siblings from the bottom of the z-order up, as the platform reports them.
std::vector<HWND> bottom_first(HWND first_from_top) {
  std::vector<HWND> out;
  // GW_HWNDNEXT walks down the z-order, so inserting at the front reverses it: C, B, A from the
  // top becomes A, B, C. A null start gives an empty list.
  for (HWND h = first_from_top; h; h = GetWindow(h, GW_HWNDNEXT)) out.insert(out.begin(), h);
  return out;
}

TEST_F(SceneTest, ASceneHoldsTheShownWindowsBottomFirstEachBeforeItsChildren) {
  HWND a = top(WS_VISIBLE, 0);
  HWND shown1 = child(a, WS_VISIBLE, 0);
  child(a, 0, 50);  // hidden: not in the scene
  HWND shown2 = child(a, WS_VISIBLE, 100);
  HWND b = top(WS_VISIBLE, 200);
  HWND minimized = top(WS_VISIBLE, 300);
  ShowWindow(minimized, SW_MINIMIZE);
  HWND hidden = top(0, 400);
  w32::wm::pump();

  std::vector<HWND> kids;
  // The sibling walk also returns hidden windows, so only the two shown children are kept.
  for (HWND k : bottom_first(GetTopWindow(a)))
    if (k == shown1 || k == shown2) kids.push_back(k);
  std::vector<HWND> tops;
  for (HWND t : bottom_first(GetTopWindow(nullptr)))
    if (t == a || t == b) tops.push_back(t);
  // These stop the test early, since kids[0] and kids[1] are indexed further down.
  ASSERT_EQ(kids.size(), 2u);
  ASSERT_EQ(tops.size(), 2u);
  std::vector<HWND> expected;
  for (HWND t : tops) {
    expected.push_back(t);
    if (t == a) expected.insert(expected.end(), kids.begin(), kids.end());
  }
  const w32::display::Scene desktop = w32::user::shown_windows(nullptr);
  EXPECT_EQ(hwnds(desktop), expected);
  for (const auto& w : desktop) {
    // The hidden third child is not counted, so the count for a is 2.
    EXPECT_EQ(w.descendants, w.hwnd == a ? 2u : 0u);
    EXPECT_EQ(w.child, w.hwnd == shown1 || w.hwnd == shown2);
    ASSERT_TRUE(w.surface);
    RECT r;
    GetWindowRect(w.hwnd, &r);
    // The surface spans the whole window, caption included: 300 wide for a, not its client width.
    EXPECT_EQ(w.surface->width, r.right - r.left);
  }

  // A window asked for by name is pictured whatever its own state; its hidden children are not.
  EXPECT_EQ(hwnds(w32::user::shown_windows(hidden)), std::vector<HWND>{hidden});
  EXPECT_EQ(hwnds(w32::user::shown_windows(a)), (std::vector<HWND>{a, kids[0], kids[1]}));
  DestroyWindow(b);
  EXPECT_TRUE(w32::user::shown_windows(b).empty());
}

TEST_F(SceneTest, ComposingFromASceneNeedsNothingOfTheWindowManager) {
  HWND h = top(WS_VISIBLE, 0);
  w32::wm::pump();
  const w32::display::Scene scene = w32::user::shown_windows(h);
  RECT r;
  GetWindowRect(h, &r);
  // Relative to the window's own corner: 300 by 200 gives (150, 100), well below the caption and
  // so in the red client area.
  POINT inside{(r.right - r.left) / 2, (r.bottom - r.top) / 2};
  // The window goes, and the window manager stays busy, while the host composes.
  DestroyWindow(h);
  std::promise<void> locked, release;
  std::thread holder([&] {
    // The mutex is recursive, so its owner could lock it again unhindered; composing must run on a
    // different thread for the test to notice a lock.
    std::lock_guard<std::recursive_mutex> g(w32::user::state().mu);
    locked.set_value();
    release.get_future().wait();
  });
  locked.get_future().wait();
  auto composed = std::async(std::launch::async, [&] {
    w32::gdi::Surface out;
    w32::display::compose_window(scene, out);
    return out;
  });
  // The result is only stored here: the lock has to be released and the holder joined before
  // anything waits on composed, or a blocked composition would hang the test.
  const bool waited = composed.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
  release.set_value();
  holder.join();
  EXPECT_FALSE(waited) << "composing waited on the window manager's lock";
  const w32::gdi::Surface out = composed.get();
  ASSERT_EQ(out.width, r.right - r.left);
  ASSERT_EQ(out.height, r.bottom - r.top);
  EXPECT_EQ(out.at(inside.x, inside.y) & 0x00FFFFFF, kRed);
}

}  // namespace
