/*
 * The window manager and the screen it shows its windows on: painting is reported to the
 * screen the display installed, and the screen's size is asked of it; with none installed the
 * screen is the machine's.
 */
#include <gtest/gtest.h>

#include <vector>

#include "user/internal.h"
#include "w32/machine.h"
#include "w32/user.h"
#include "w32/wm.h"
#include "w32test/fresh_machine.h"

namespace {

struct Report {
  HWND hwnd;
  bool whole;
  RECT rect;
};
std::vector<Report> g_painted;
int g_changed = 0;

// A screen of its own for the test, the display's given back whatever happens.
class ScreenTest : public w32test::MachineTest {
 protected:
  void SetUp() override {
    g_painted.clear();
    g_changed = 0;
    display_ = w32::user::install_screen(w32::user::Screen{
        [](HWND h, const RECT* r) {
          g_painted.push_back(Report{h, !r, r ? *r : RECT{}});
        },
        [] { ++g_changed; },
        [] { return 800; },
        [] { return 600; },
    });
  }
  void TearDown() override { w32::user::install_screen(display_); }
  w32::user::Screen display_{};
};

TEST_F(ScreenTest, PaintingIsReportedToTheInstalledScreenWhichGivesTheScreenSize) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);

  HWND h = CreateWindowExA(0, "STATIC", "shown", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 10, 10,
                           200, 100, nullptr, nullptr, nullptr, nullptr);
  w32::wm::pump();
  bool painted = false;
  for (const Report& r : g_painted) painted = painted || r.hwnd == h;
  EXPECT_TRUE(painted) << "the window's first paint was not reported";

  // A window DC reports what was drawn, in the window's coordinates (the client area is below
  // the caption); the screen's DC, whose extent is nobody's window, reports a change.
  g_painted.clear();
  HDC dc = GetDC(h);
  RECT drawn{5, 6, 25, 16};
  FillRect(dc, &drawn, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(h, dc);
  ASSERT_EQ(g_painted.size(), 1u);
  EXPECT_EQ(g_painted[0].hwnd, h);
  ASSERT_FALSE(g_painted[0].whole);
  POINT client{0, 0};
  ClientToScreen(h, &client);
  RECT wr;
  GetWindowRect(h, &wr);
  RECT expected = drawn;
  OffsetRect(&expected, client.x - wr.left, client.y - wr.top);
  RECT got = g_painted[0].rect, both;
  UnionRect(&both, &got, &expected);
  EXPECT_TRUE(EqualRect(&both, &got)) << "the drawn area is not within the reported one";

  const int changes = g_changed;
  dc = GetDC(nullptr);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(g_changed, changes + 1);

  // With nothing installed the screen is the machine's, and painting goes nowhere.
  w32::user::install_screen(w32::user::Screen{});
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), w32::machine::screen_width());
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), w32::machine::screen_height());
  g_painted.clear();
  InvalidateRect(h, nullptr, TRUE);
  w32::wm::pump();
  EXPECT_TRUE(g_painted.empty());
}

}  // namespace
