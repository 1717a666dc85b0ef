/*
 * The camera connection: an unplugged camera and its retries with their status texts, the
 * camera plugged in later, a machine without the driver, restarting the preview, and the
 * full-screen mouse hook.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumora_test_support.h"
#include "shell/resource_ids.h"
#include "shell/settings_store.h"
#include "video/capture_state.h"
#include "video/live_video_wnd.h"
#include "video/mouse_hook.h"
#include "w32/avicap.h"
#include "w32/clock.h"
#include "w32/display.h"
#include "w32/machine.h"
#include "w32/user_dialogs.h"
#include "w32/wm.h"
#include "w32test/responders.h"

namespace lumora_test {
namespace {

using LumoraConnectionTest = LumoraTest;

TEST_F(LumoraConnectionTest, AnUnpluggedCameraIsRetriedEveryTwoSecondsUntilItIsPluggedIn) {
  w32::machine::set_setting("machine", "capture", "none");
  Start();
  Connect();
  EXPECT_FALSE(CaptureWindowExists());
  EXPECT_EQ(status(), "Can't connect the device");
  EXPECT_EQ(frame()->GetWindowText(), "Kestrane Skivra-USB 300");

  for (int retry = 1; retry <= 22; ++retry) {
    SCOPED_TRACE(retry);
    Advance(1999);
    // Nothing happens between two retries.
    EXPECT_EQ(g_nConnectFailures, static_cast<unsigned>(retry - 1));
    Advance(1);
    EXPECT_EQ(g_nConnectFailures, static_cast<unsigned>(retry));
    // From the 20th failed retry on, the retry's text is followed by the failure.
    EXPECT_EQ(status(), retry < 20 ? "Try to connecting." : "Can't connect the device");
  }
  // The frame holds the toolbar, the status bar and the band saying so (this machine gives no
  // reason: it has no capture device set up).
  RECT band_view;
  view()->GetClientRect(&band_view);
  EXPECT_EQ(height(band_view), height(window_rect(g_pLiveVideoWnd->m_hWnd)));
  EXPECT_GT(height(window_rect(frame()->m_hWnd)), 94);
  EXPECT_EQ(g_pLiveVideoWnd->ReasonLines(), std::vector<std::string>{"Can't connect the device"});

  w32::machine::set_setting("machine", "capture", "testcam");
  Advance(2000);
  EXPECT_TRUE(CaptureWindowExists());
  EXPECT_EQ(status(), "Connected");
  // A late connection asks for the program's size, the first connection's CIF, not the
  // camera's own (the test camera starts at 320 x 240).
  EXPECT_EQ(pane(ID_INDICATOR_FORMAT), "352x288x24 (RGB)");
  EXPECT_TRUE(g_pLiveVideoWnd->ReasonLines().empty());
  RECT client;
  view()->GetClientRect(&client);
  EXPECT_EQ(width(client), 352 + 2 * GetSystemMetrics(SM_CXBORDER));
  EXPECT_EQ(height(client), 288 + 2 * GetSystemMetrics(SM_CYBORDER));
  // Once connected, no further retry.
  Advance(10000);
  EXPECT_EQ(status(), "Connected");
  EXPECT_EQ(g_nConnectFailures, 22u);
}

TEST_F(LumoraConnectionTest, WithoutTheDriverTheUserIsToldOnceAndTheProgramEnds) {
  store_string(LUMORA_DRIVER_NAME_VALUE, "Kestrane OV511 Capture");
  w32test::Responders responders;
  std::vector<std::string> texts;
  responders.when(
      "#32770", "Kestrane Skivra-USB 300",
      [&](HWND box) {
        // The message is the box's static text; OK closes it.
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
          char cls[32] = {}, text[512] = {};
          GetClassNameA(c, cls, sizeof cls);
          GetWindowTextA(c, text, sizeof text);
          if (std::string(cls) == "Static" && *text) texts.push_back(text);
        }
        w32test::click_button(box, IDOK);
      },
      0);
  Start();
  Connect();
  EXPECT_EQ(responders.acted(), 1);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(
      texts[0],
      "Can't find drivers.\n1.Please make sure device was plug in.\nor\n2.To run setup again.");
  EXPECT_FALSE(CaptureWindowExists());
  EXPECT_TRUE(DrainUntilQuit());
  Advance(10000);
  EXPECT_EQ(responders.acted(), 1);
}

TEST_F(LumoraConnectionTest, RestartingThePreviewStopsAStreamingCaptureAndShowsThePicture) {
  Start();
  Connect();
  ASSERT_TRUE(CaptureWindowExists());
  CAPTUREPARMS parms{};
  ASSERT_TRUE(capCaptureGetSetup(g_hCapWnd, &parms, sizeof parms));
  parms.fYield = TRUE;
  parms.fCaptureAudio = FALSE;
  ASSERT_TRUE(capCaptureSetSetup(g_hCapWnd, &parms, sizeof parms));
  ASSERT_TRUE(capCaptureSequenceNoFile(g_hCapWnd));
  ShowWindow(g_hCapWnd, SW_HIDE);

  const uint64_t before = w32::clock::now_ms();
  frame()->SendMessage(WM_COMMAND, ID_PREVIEW_MODE, 0);
  // A stopped capture is given 700 ms to let go of the driver.
  EXPECT_GE(w32::clock::now_ms() - before, 700u);
  CAPSTATUS st{};
  ASSERT_TRUE(capGetStatus(g_hCapWnd, &st, sizeof st));
  EXPECT_FALSE(st.fCapturingNow);
  EXPECT_TRUE(st.fLiveWindow);
  EXPECT_TRUE(IsWindowVisible(g_hCapWnd));

  // With nothing streaming the restart does not wait.
  const uint64_t again = w32::clock::now_ms();
  frame()->SendMessage(WM_COMMAND, ID_PREVIEW_MODE, 0);
  EXPECT_EQ(w32::clock::now_ms(), again);
}

// Records the mouse messages a plain window receives.
std::vector<std::pair<UINT, LPARAM>>* g_mouse;
LRESULT CALLBACK RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (g_mouse && m > WM_MOUSEMOVE && m <= WM_MOUSELAST && w == 0) g_mouse->emplace_back(m, l);
  return DefWindowProcA(h, m, w, l);
}

TEST_F(LumoraConnectionTest, TheMouseHookHandsThePicturesMouseMessagesOnInClientCoordinates) {
  Start();
  Connect();
  std::vector<std::pair<UINT, LPARAM>> seen;
  g_mouse = &seen;
  WNDCLASSA wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "LumoraHookTarget";
  RegisterClassA(&wc);
  HWND target = CreateWindowExA(0, "LumoraHookTarget", "", WS_POPUP | WS_VISIBLE, 900, 650, 50, 50,
                                nullptr, nullptr, nullptr, nullptr);
  InstallLiveVideoMouseHook(target);
  InstallLiveVideoMouseHook(target);  // again: still one hook
  RECT cap = window_rect(g_hCapWnd);
  const int x = cap.left + 30, y = cap.top + 20;
  w32::display::mouse_button(x, y, w32::display::Button::Left, true);
  w32::display::mouse_button(x, y, w32::display::Button::Left, false);
  w32::wm::pump();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(seen[1].first, static_cast<UINT>(WM_LBUTTONUP));
  EXPECT_EQ(seen[0].second, MAKELPARAM(x - 900, y - 650));

  // Destroying the "Live Video" window removes the hook.
  ASSERT_TRUE(CloseAndEnd());
  EXPECT_FALSE(IsLiveVideoMouseHookInstalled());
  DestroyWindow(target);
  g_mouse = nullptr;
}

}  // namespace
}  // namespace lumora_test
