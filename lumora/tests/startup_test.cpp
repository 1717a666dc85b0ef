/*
 * Start-up: the frame made from the template, the strip-sized window before the camera
 * answers, the frame growing to the picture once it does, the platform family and the chip
 * configuration, and the resources the program brings.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <string>

#include "lumora_test_support.h"
#include "w32test/command_output.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "w32/avicap.h"
#include "w32/gdi.h"
#include "w32/machine.h"
#include "w32/user_draw.h"

namespace lumora_test {
namespace {

using LumoraStartupTest = LumoraTest;

TEST_F(LumoraStartupTest, BeforeTheCameraAnswersTheFrameIsTheToolbarStrip) {
  Start();
  ASSERT_NE(frame(), nullptr);
  ASSERT_NE(view(), nullptr);
  EXPECT_FALSE(CaptureWindowExists());
  CRect button;
  frame()->m_wndToolBar.GetItemRect(0, &button);
  // Room for nine buttons as wide as the first, the frame on both sides and 7 pixels more. Later
  // layouts use this width as their lower bound.
  EXPECT_EQ(frame()->m_nMinFrameWidth, 9 * button.Width() + 2 * GetSystemMetrics(SM_CXFRAME) + 7);
  RECT r = window_rect(frame()->m_hWnd);
  EXPECT_EQ(width(r), frame()->m_nMinFrameWidth);
  EXPECT_EQ(height(r), 94);
  EXPECT_TRUE(frame()->IsWindowVisible());
  // The pane still shows its initial text, since no format has been reported yet.
  EXPECT_EQ(pane(ID_INDICATOR_FORMAT), "Format");
  EXPECT_EQ(pane(ID_INDICATOR_VIEWERS), "0");
  // No menu bar, no sizing border, no maximise box.
  EXPECT_EQ(GetMenu(frame()->m_hWnd), nullptr);
  EXPECT_FALSE(frame()->GetStyle() & WS_THICKFRAME);
  EXPECT_FALSE(frame()->GetStyle() & WS_MAXIMIZEBOX);
}

TEST_F(LumoraStartupTest, WithTheTestCameraTheFrameGrowsToThePicture) {
  Start();
  Connect();
  ASSERT_TRUE(CaptureWindowExists());
  EXPECT_EQ(frame()->GetWindowText(), "Kestrane Skivra-USB 300");
  EXPECT_EQ(pane(ID_INDICATOR_FORMAT), "352x288x24 (RGB)");
  EXPECT_EQ(status(), "");  // a first attempt that succeeds says nothing

  RECT cap = window_rect(g_hCapWnd);
  EXPECT_EQ(width(cap), 352);
  EXPECT_EQ(height(cap), 288);
  EXPECT_TRUE(IsWindowVisible(g_hCapWnd));
  // The view's client area is the "Live Video" window: the picture and its border.
  RECT live = window_rect(view()->m_wndLiveVideo.m_hWnd);
  // One border on either side: with borders of 1 pixel the window is 354 wide for a picture of
  // 352.
  EXPECT_EQ(width(live), 352 + 2 * GetSystemMetrics(SM_CXBORDER));
  EXPECT_EQ(height(live), 288 + 2 * GetSystemMetrics(SM_CYBORDER));
  RECT client;
  view()->GetClientRect(&client);
  EXPECT_EQ(width(client), width(live));
  EXPECT_EQ(height(client), height(live));
  RECT f = window_rect(frame()->m_hWnd);
  EXPECT_EQ(width(f), frame()->m_nFrameWidth);
  EXPECT_EQ(height(f), frame()->m_nFrameHeight);
  EXPECT_GE(width(f), frame()->m_nMinFrameWidth);

  BITMAPINFOHEADER h{};
  // Asks the driver itself, so the size is confirmed apart from what the frame displays.
  ASSERT_TRUE(capGetVideoFormat(g_hCapWnd, &h, sizeof h));
  EXPECT_EQ(h.biWidth, 352);
  EXPECT_EQ(h.biHeight, 288);
  // Step 4 is 352x288. It lies inside the shipped range of 1 to 5, so both buttons are enabled.
  EXPECT_EQ(frame()->m_nSizeIndex, 4);
  EXPECT_EQ(frame()->m_bEnableIncrease, 1);
  EXPECT_EQ(frame()->m_bEnableDecrease, 1);
}

TEST_F(LumoraStartupTest, ThePlatformFamilyChoosesTheDriverDescription) {
  struct Case {
    const char* version;
    int nt;
    const char* driver;
  };
  const Case cases[] = {
      {"win98", 0, "Microsoft WDM Image Capture"},
      {"winme", 0, "Microsoft WDM Image Capture"},
      {"win2000", 1, "Microsoft WDM Image Capture (Win32)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // The version has to be in place before Start, which settles the platform and the driver
    // description. For the same reason the program is ended and its object dropped before the next
    // round.
    w32::machine::set_setting("machine", "version", c.version);
    Start();
    EXPECT_EQ(app_->m_bNtPlatform, c.nt);
    EXPECT_EQ(frame()->m_strDriverName, c.driver);
    Connect();  // each platform's bridge describes itself so
    EXPECT_TRUE(CaptureWindowExists());
    ASSERT_TRUE(CloseAndEnd());
    app_.reset();
  }
}

// The words have the layout of GetVersion: major version in the lowest byte, minor in the next,
// and the top bit set on the Windows 98 family. 0xC0005A04 is thus 4.90 with the bit set,
// 0x08930005 is 5.0 with it clear.
TEST_F(LumoraStartupTest, TheVersionWordsOfTheThreePlatforms) {
  EXPECT_EQ(CPelionApp::IsNtPlatform(0xC0000A04u), 0);  // 98
  EXPECT_EQ(CPelionApp::IsNtPlatform(0xC0005A04u), 0);  // Me
  EXPECT_EQ(CPelionApp::IsNtPlatform(0x08930005u), 1);  // 2000
  // The low word is the same 4.10 as for 98, yet the answer is 1 because the top bit is clear. The
  // version number alone does not decide.
  EXPECT_EQ(CPelionApp::IsNtPlatform(0x05000A04u), 1);  // minor 10 with top byte 5
}

// The tag is compared with regard to case: "OVT" narrows the steps to 1 to 5, while "ovt" leaves
// the full 0 to 6.
TEST_F(LumoraStartupTest, TheShippedChipTagLimitsTheSizeStepsOtherTagsDoNot) {
  Start();
  EXPECT_EQ(frame()->m_strChipTag, "OVT");
  EXPECT_EQ(frame()->m_nMinSizeIndex, 1);
  EXPECT_EQ(frame()->m_nMaxSizeIndex, 5);
  ASSERT_TRUE(CloseAndEnd());
  app_.reset();
  // A table of another language (one lumora does not ship, Russian) carrying another tag.
  w32::res::register_strings(nullptr, 0x0419, {{IDS_CHIP_TAG, "ovt"}});
  // 1049 is 0x0419 in decimal, the language of the table just registered. Both must be set before
  // Start, which reads the tag.
  w32::machine::set_setting("machine", "language", "1049");
  Start();
  EXPECT_EQ(frame()->m_strChipTag, "ovt");
  EXPECT_EQ(frame()->m_nMinSizeIndex, 0);
  EXPECT_EQ(frame()->m_nMaxSizeIndex, 6);
}

TEST_F(LumoraStartupTest, TheLayoutFitsTheFrameToThePictureButNotBelowTheToolbar) {
  Start();
  Connect();
  const int bx = 2 * GetSystemMetrics(SM_CXBORDER), by = 2 * GetSystemMetrics(SM_CYBORDER);
  struct Case {
    int width, height;
    bool toolbar_wider;
  };
  // Large, small, then medium, so the frame has to shrink to its lower bound and grow again from
  // it.
  for (Case c : {Case{640, 480, false}, Case{176, 144, true}, Case{352, 288, false}}) {
    SCOPED_TRACE(c.width);
    // Only the capture window is resized, the driver's format stays: the layout follows that
    // window's size. The two zeros are ignored because of SWP_NOMOVE.
    SetWindowPos(g_hCapWnd, nullptr, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER);
    frame()->LayoutForVideo();
    RECT f = window_rect(frame()->m_hWnd), live = window_rect(view()->m_wndLiveVideo.m_hWnd);
    RECT client;
    view()->GetClientRect(&client);
    EXPECT_EQ(width(live), c.width + bx);
    EXPECT_EQ(height(live), c.height + by);
    EXPECT_EQ(height(client), height(live));
    if (c.toolbar_wider) {
      EXPECT_EQ(width(f), frame()->m_nMinFrameWidth);
      // Centred in the wider view.
      POINT at{live.left, live.top};
      // The window rectangle is in screen coordinates and has to be converted before it is
      // compared with a place in the view.
      ScreenToClient(view()->m_hWnd, &at);
      // Half the spare width lies to the left: a window of 178 in a view of 300 would start at 61.
      // Vertically there is nothing to share out, so it starts at 0.
      EXPECT_EQ(at.x, (width(client) - width(live)) / 2);
      EXPECT_EQ(at.y, 0);
    } else {
      EXPECT_EQ(width(client), width(live));
    }
  }
}

TEST_F(LumoraStartupTest, TheFrameNeverTracksBeyond800By600) {
  Start();
  // Zeroed first, so the limits read back must have been filled in while the message was handled.
  MINMAXINFO mmi{};
  frame()->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  EXPECT_EQ(mmi.ptMaxTrackSize.x, 800);
  EXPECT_EQ(mmi.ptMaxTrackSize.y, 600);
}

TEST_F(LumoraStartupTest, TheToolbarStripsAndTheIconAreResources) {
  Start();
  for (int id : {IDB_TOOLBAR_NORMAL, IDB_TOOLBAR_HOT}) {
    SCOPED_TRACE(id);
    HBITMAP bmp = LoadBitmapA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(id));
    ASSERT_NE(bmp, nullptr);
    BITMAP info{};
    ASSERT_TRUE(GetObjectA(bmp, sizeof info, &info));
    // Nine images of 24 by 24 pixels side by side; image i starts at x = 24 * i, which is where
    // the loop below looks for the corner.
    EXPECT_EQ(info.bmWidth, 9 * 24);
    EXPECT_EQ(info.bmHeight, 24);
    // Each image's corner is the transparent magenta.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(GetPixel(dc, i * 24, 0), RGB(255, 0, 255)) << i;
    // The old bitmap goes back first, because a bitmap still selected into a device context cannot
    // be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
  }
  EXPECT_NE(LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME)), nullptr);
  EXPECT_NE(frame()->m_hAccelTable, nullptr);
}

// The desktop's icon of the installed program is the icon resource's picture: at 32 pixels, on
// white, the two are the same pixel for pixel.
TEST_F(LumoraStartupTest, TheDesktopsIconIsTheProgramIconsPicture) {
  Start();
  HICON icon = LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
  ASSERT_NE(icon, nullptr);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 32, 32);
  HGDIOBJ old = SelectObject(dc, bmp);
  RECT all{0, 0, 32, 32};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ASSERT_TRUE(DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL));
  const std::string bytes = w32test::command_output(
      "convert '" DESKTOP_ICON_32 "' -background white -flatten -depth 8 rgb:- | od -An -v -tu1");
  std::istringstream in(bytes);
  int mismatches = 0, pixels = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      int r = -1, g = -1, b = -1;
      in >> r >> g >> b;
      ++pixels;
      if (RGB(r, g, b) != GetPixel(dc, x, y)) ++mismatches;
    }
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  EXPECT_TRUE(in) << "the PNG did not decode to 32 x 32 pixels";
  EXPECT_EQ(mismatches, 0) << "of " << pixels;
}

}  // namespace
}  // namespace lumora_test
