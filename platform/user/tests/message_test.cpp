/*
 * Messages and timers: posting order, SendMessage across threads, timers under the virtual
 * clock, modal loops that would wait for ever, the mouse hook.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "w32/clock.h"
#include "w32/display.h"
#include "w32/kernel.h"
#include "w32/user.h"
#include "w32/wm.h"
#include "w32test/fresh_machine.h"
#include "w32test/responders.h"

namespace {

// Drives a window's message queue from test code and checks the effects through globals that the
// window procedure writes. The fixture points g_seen at its own vector once the window exists, so
// a test reads seen_ to learn which logged messages were dispatched and in what order. Proc
// answers one message with a computed value, keeps timer 42 going by itself and logs user and left
// button messages. The timer tests move the virtual clock, through advance or a modal loop,
// instead of sleeping.
std::atomic<DWORD> g_handled_on{0};
std::vector<UINT>* g_seen;
int g_timer_ticks = 0;

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 1) {
    g_handled_on = GetCurrentThreadId();
    // The reply mixes both parameters, so the sender can tell that each arrived: 20 and 2 give 20
    // * 2 + 2 = 42.
    return static_cast<LRESULT>(w * 2 + l);
  }
  if (m == WM_TIMER && w == 42) {
    // One-shot style: kill, count, re-arm until 20 retries are done.
    KillTimer(h, 42);
    if (++g_timer_ticks < 20) SetTimer(h, 42, 2000, nullptr);
    return 0;
  }
  if (g_seen && m >= WM_USER) g_seen->push_back(m);
  if (g_seen && (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP)) g_seen->push_back(m);
  return DefWindowProcA(h, m, w, l);
}

class MessageTest : public w32test::MachineTest {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "MsgWnd";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, "MsgWnd", "msg", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200,
                            nullptr, nullptr, nullptr, nullptr);
    g_seen = &seen_;
    g_timer_ticks = 0;
  }
  // seen_ dies with the fixture while the window is not destroyed here, so Proc must lose its
  // pointer first.
  void TearDown() override { g_seen = nullptr; }
  HWND hwnd_ = nullptr;
  std::vector<UINT> seen_;
};

TEST_F(MessageTest, PostedMessagesArriveInOrderAndQuitEndsTheLoop) {
  PostMessageA(hwnd_, WM_USER + 5, 0, 0);
  PostMessageA(hwnd_, WM_USER + 6, 0, 0);
  PostQuitMessage(3);
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0)) DispatchMessageA(&m);
  // GetMessageA returned 0 for WM_QUIT, which carries the exit code in wParam.
  EXPECT_EQ(m.wParam, 3u);
  std::vector<UINT> want = {WM_USER + 5, WM_USER + 6};
  EXPECT_EQ(seen_, want);
  EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x999), WM_USER, 0, 0));
}

TEST_F(MessageTest, SendFromAnotherThreadRunsOnTheWindowsThread) {
  DWORD ui = GetCurrentThreadId();
  std::atomic<LRESULT> result{0};
  std::atomic<bool> done{false};
  std::thread other([&] {
    result = SendMessageA(hwnd_, WM_USER + 1, 20, 2);
    // Set once the reply is back. Joining before that would deadlock, as the send needs the main
    // thread to retrieve messages.
    done = true;
  });
  // The sender waits until this thread retrieves messages.
  while (!done) w32::wm::wait_message_for(50), w32::wm::pump();
  other.join();
  EXPECT_EQ(result.load(), 42);
  EXPECT_EQ(g_handled_on.load(), ui);
}

TEST_F(MessageTest, TwentyRetriesOfATwoSecondTimerTakeNoRealTime) {
  auto start = std::chrono::steady_clock::now();
  uint64_t t0 = w32::clock::now_ms();
  SetTimer(hwnd_, 42, 2000, nullptr);
  // Ticks fall every 2000 ms, the 19th at 38000 and the 20th at 40000, so one millisecond short
  // must leave the last one out.
  w32::wm::advance(39999);
  EXPECT_EQ(g_timer_ticks, 19);
  w32::wm::advance(1);
  EXPECT_EQ(g_timer_ticks, 20);
  EXPECT_EQ(w32::clock::now_ms() - t0, 40000u);
  EXPECT_FALSE(w32::wm::next_timer_due().has_value());
  auto real = std::chrono::steady_clock::now() - start;
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(real).count(), 1000);
}

TEST_F(MessageTest, SettingATimerAgainReplacesIt) {
  SetTimer(hwnd_, 7, 100, nullptr);
  SetTimer(hwnd_, 7, 500, nullptr);
  // The same window and id name one timer: it is now due in 500 ms, and the 100 ms setting is
  // gone. That is also why a second KillTimer finds nothing.
  EXPECT_EQ(*w32::wm::next_timer_due(), w32::clock::now_ms() + 500);
  EXPECT_TRUE(KillTimer(hwnd_, 7));
  EXPECT_FALSE(KillTimer(hwnd_, 7));
}

TEST_F(MessageTest, AModalLoopWithNothingToAnswerItFailsInsteadOfHanging) {
  w32test::Responders responders;
  responders.set_grace_ms(10);
  bool ran = false;
  // The failure is expected here; record it without failing this test.
  testing::TestPartResultArray failures;
  {
    // Failures of this thread go to the array while the reporter lives. The inner braces end it
    // before the checks below, whose own failures would otherwise be captured too.
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    ran = w32::wm::run_modal_loop(hwnd_, [] { return false; });
  }
  EXPECT_FALSE(ran);
  ASSERT_EQ(failures.size(), 1);
  // The failure has to name the waiting window by its quoted title.
  EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("\"msg\""),
            std::string::npos);
}

TEST_F(MessageTest, AResponderEndsAModalLoopAndTimersRunWhileItWaits) {
  w32test::Responders responders;
  bool closed = false;
  SetTimer(hwnd_, 42, 2000, nullptr);
  responders.when("MsgWnd", "msg", [&](HWND) { closed = true; });
  EXPECT_TRUE(w32::wm::run_modal_loop(hwnd_, [&] { return closed; }));
  EXPECT_EQ(responders.acted(), 1);
  // A modal loop with only a timer to wait for moves the virtual clock to it.
  g_timer_ticks = 0;
  // Proc re-arms the timer after each tick, so three ticks need 6000 ms of virtual time.
  SetTimer(hwnd_, 42, 2000, nullptr);
  EXPECT_TRUE(w32::wm::run_modal_loop(hwnd_, [&] { return g_timer_ticks >= 3; }));
}

LRESULT CALLBACK SwallowDowns(int code, WPARAM w, LPARAM l) {
  // A nonzero result drops the message, so the button press never reaches Proc; the release is
  // passed on and gets logged.
  if (code == HC_ACTION && w == WM_LBUTTONDOWN) return 1;
  return CallNextHookEx(nullptr, code, w, l);
}

TEST_F(MessageTest, TheMouseHookSeesAndMaySwallowMouseMessages) {
  HHOOK hook = SetWindowsHookExA(WH_MOUSE, SwallowDowns, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(hook);
  w32::display::mouse_button(100, 100, w32::display::Button::Left, true);
  w32::display::mouse_button(100, 100, w32::display::Button::Left, false);
  w32::wm::pump();
  std::vector<UINT> want = {WM_LBUTTONUP};
  EXPECT_EQ(seen_, want);
  EXPECT_TRUE(UnhookWindowsHookEx(hook));
  EXPECT_FALSE(UnhookWindowsHookEx(hook));
}

}  // namespace
