/*
 * Full screen: the display switched to 640 x 480 x 16 on a wider screen and the picture at its
 * top-left corner, no switch on a 640 x 480 screen, the increase button meanwhile, leaving by
 * Escape or a double click with the size of before back a second later, and the display given
 * back when the program ends in full screen.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "fullscreen/full_screen.h"
#include "lumora_test_support.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "video/live_video_wnd.h"
#include "w32/avicap.h"
#include "w32/display.h"
#include "w32/machine.h"
#include "w32/wm.h"

namespace lumora_test {
namespace {

class FullScreenTest : public LumoraTest {
 protected:
  void StartConnected() {
    Start();
    Connect();
    ASSERT_TRUE(CaptureWindowExists());
  }
  void command(UINT id) {
    frame()->SendMessage(WM_COMMAND, id, 0);
    w32::wm::pump();
  }
  LONG camera_width() const {
    BITMAPINFOHEADER h{};
    capGetVideoFormat(g_hCapWnd, &h, sizeof h);
    return h.biWidth;
  }
};

TEST_F(FullScreenTest, AWideScreenSwitchesTo640x480AndBackWithTheSizeOfBefore) {
  StartConnected();
  const LONG before = camera_width();
  const RECT frame_before = window_rect(frame()->m_hWnd);
  command(ID_FULL_SCREEN);
  EXPECT_EQ(frame()->m_bFullScreen, 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
  EXPECT_EQ(w32::display::screen_bits(), 16);
  EXPECT_EQ(camera_width(), 640);
  EXPECT_EQ(frame()->m_bEnableIncrease, 0);
  EXPECT_EQ(pane(ID_INDICATOR_FORMAT), "640x480x24 (RGB)");
  // The picture fills the screen from its top-left corner.
  const RECT cap = window_rect(g_hCapWnd);
  EXPECT_LE(std::abs(cap.left), 1);
  EXPECT_LE(std::abs(cap.top), 2);  // the view's own edge stays above it
  EXPECT_EQ(width(cap), 640);
  EXPECT_EQ(height(cap), 480);

  // Escape, through the view.
  frame()->GetPelionView()->SendMessage(WM_COMMAND, ID_LEAVE_FULL_SCREEN, 0);
  w32::wm::pump();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(window_rect(frame()->m_hWnd).left, frame_before.left);
  Advance(999);
  EXPECT_EQ(camera_width(), 640);
  Advance(1);
  EXPECT_EQ(camera_width(), before);
  EXPECT_EQ(frame()->m_bFullScreen, 0);
  EXPECT_EQ(frame()->m_bEnableIncrease, 1);
  EXPECT_TRUE(IsWindowVisible(frame()->m_hWnd));
  EXPECT_EQ(width(window_rect(frame()->m_hWnd)), width(frame_before));
  EXPECT_EQ(window_rect(frame()->m_hWnd).top, frame_before.top);
  EXPECT_EQ(height(window_rect(frame()->m_hWnd)), height(frame_before));
}

TEST_F(FullScreenTest, A640x480ScreenKeepsItsModeAndTheDoubleClickLeaves) {
  w32::machine::set_setting("machine", "screen", "640x480");
  StartConnected();
  g_pLiveVideoWnd->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(frame()->m_bFullScreen, 0) << "a double click in a window does nothing";
  command(ID_FULL_SCREEN);
  EXPECT_EQ(frame()->m_bFullScreen, 1);
  EXPECT_EQ(frame()->m_bDisplayModeChanged, 0);
  EXPECT_EQ(w32::display::screen_bits(), 32);
  const RECT cap = window_rect(g_hCapWnd);
  EXPECT_LE(std::abs(cap.left), 1);
  EXPECT_LE(std::abs(cap.top), 2);  // the view's own edge stays above it
  g_pLiveVideoWnd->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  Advance(1000);
  EXPECT_EQ(frame()->m_bFullScreen, 0);
  EXPECT_EQ(camera_width(), 352);
}

TEST_F(FullScreenTest, EndingTheProgramInFullScreenGivesTheDisplayBack) {
  StartConnected();
  command(ID_FULL_SCREEN);
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  EXPECT_TRUE(CloseAndEnd());
  app_.reset();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(g_pDirectDraw, nullptr);
}

TEST_F(FullScreenTest, TheDisplayModeSwitchTriesTheDepthsInOrder) {
  // The display offers some of the depths at 640 x 480: the command takes the first of 16,
  // 15, 8 and 24 that it has, and none of another depth.
  struct Case {
    const char* modes;
    int bits;
  } cases[] = {
      {"640x480x24,640x480x8,640x480x15,640x480x16,1024x768x32", 16},
      {"640x480x24,640x480x8,640x480x15,1024x768x32", 15},
      {"640x480x24,640x480x8,1024x768x32", 8},
      {"640x480x32,640x480x24,1024x768x32", 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modes);
    w32::machine::set_setting("machine", "display_modes", c.modes);
    StartConnected();
    command(ID_FULL_SCREEN);
    EXPECT_EQ(frame()->m_bFullScreen, 1);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(w32::display::screen_bits(), c.bits);
    command(ID_FULL_SCREEN);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    LumoraTest::TearDown();
  }
  // Without any of the four the display keeps its mode, and the picture still fills the
  // frame's place.
  w32::machine::set_setting("machine", "display_modes", "640x480x32,1024x768x32");
  StartConnected();
  command(ID_FULL_SCREEN);
  EXPECT_EQ(frame()->m_bFullScreen, 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(width(window_rect(g_hCapWnd)), 640);
}

TEST_F(FullScreenTest, ThePlatformsModeSwitchNeedsExclusiveModeAndEndsWithTheLastRelease) {
  // Only 24 bits at 640 x 480: the first three are refused, the fourth taken.
  w32::machine::set_setting("machine", "display_modes", "640x480x24,1024x768x32");
  LPDIRECTDRAW dd = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
  HWND top =
      CreateWindowExA(0, "Static", "t", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(dd->SetDisplayMode(640, 480, 24), DDERR_NOEXCLUSIVEMODE);
  ASSERT_EQ(dd->SetCooperativeLevel(top, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
  EXPECT_EQ(dd->SetDisplayMode(640, 480, 16), DDERR_INVALIDMODE);
  EXPECT_EQ(dd->SetDisplayMode(640, 480, 24), DD_OK);
  EXPECT_EQ(dd->SetCooperativeLevel(top, DDSCL_NORMAL), DD_OK);
  EXPECT_EQ(w32::display::screen_bits(), 24);
  EXPECT_EQ(dd->RestoreDisplayMode(), DD_OK);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  ASSERT_EQ(dd->SetCooperativeLevel(top, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
  EXPECT_EQ(dd->SetDisplayMode(640, 480, 24), DD_OK);
  EXPECT_EQ(dd->Release(), 0u);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024) << "the last release restores the mode";
  DestroyWindow(top);
}

}  // namespace
}  // namespace lumora_test
