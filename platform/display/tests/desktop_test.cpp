/*
 * The virtual desktop: composition in z-order with the classic non-client area, input turned
 * into messages, display modes, and the SDL2 host showing the same picture as the headless one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "gdi/internal.h"
#include "w32/display.h"
#include "w32/gdi.h"
#include "w32/machine.h"
#include "w32/user.h"
#include "w32/wm.h"
#include "w32test/fresh_machine.h"
#include "w32test/xvfb.h"

namespace {

// Points at the running test's message list. Proc is a free function that the window class calls,
// with no way to reach the fixture, so SetUp aims this at seen_ and TearDown sets it back to null.
std::vector<UINT>* g_seen;

// Fills the client area red so that a test can find a window by its pixels, and notes four
// messages in order. The noted ones still go on to DefWindowProcA, because the default handling is
// what turns a click on the close box into WM_SYSCOMMAND, then WM_CLOSE, then the window's
// destruction.
LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_PAINT: {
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
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_SYSCOMMAND:
    case WM_CLOSE:
      // The pointer is null once TearDown has run, so a late message is dropped instead of being
      // written to a fixture that is going away.
      if (g_seen) g_seen->push_back(m);
      break;
  }
  return DefWindowProcA(h, m, w, l);
}

class DesktopTest : public w32test::MachineTest {
 protected:
  void SetUp() override {
    g_seen = &seen_;
    for (const char* name : {"Plain", "Dbl"}) {
      WNDCLASSA wc{};
      wc.lpfnWndProc = Proc;
      wc.lpszClassName = name;
      // The two classes differ in this style alone, which lets the click test put any difference
      // in messages down to CS_DBLCLKS. The std::string makes this a comparison of text, not of
      // pointers.
      wc.style = std::string(name) == "Dbl" ? CS_DBLCLKS : 0;
      RegisterClassA(&wc);
    }
  }
  void TearDown() override { g_seen = nullptr; }
  HWND make(const char* cls, const char* title, int x, int y) {
    HWND h = CreateWindowExA(0, cls, title, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, x,
                             y, 300, 200, nullptr, nullptr, nullptr, nullptr);
    // Dispatches the pending messages, WM_PAINT among them, so the client is already red when the
    // caller composes the desktop.
    w32::wm::pump();
    return h;
  }
  std::vector<UINT> seen_;
};

// The right and bottom edges are exclusive, as usual for a RECT, and a pixel must equal the colour
// exactly.
bool has_colour(const w32::gdi::Surface& s, RECT r, uint32_t colour) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (s.at(x, y) == colour) return true;
  return false;
}

TEST_F(DesktopTest, WindowsAreComposedInZOrderWithTheirCaptions) {
  HWND a = make("Plain", "First", 50, 50);
  make("Plain", "Second", 150, 100);
  w32::gdi::Surface desk;
  w32::display::compose_desktop(desk);
  ASSERT_EQ(desk.width, 1024);
  ASSERT_EQ(desk.height, 768);
  EXPECT_EQ(desk.at(5, 5), 0x008080u);      // desktop background
  // A COLORREF keeps red in its low byte and a Surface pixel in its high one, so RGB(255, 0, 0)
  // reads back as 0xFF0000. The point lies left of x = 150, where the second window starts.
  EXPECT_EQ(desk.at(100, 150), 0xFF0000u);  // client of the first window
  // The second window's caption lies over the first's client area.
  RECT cap{153, 103, 447, 121};
  // The strip is the second window, 150 to 450 across, less 3 pixels of frame on each side. The
  // first window reaches x = 350, so its red would show here if the order were wrong.
  EXPECT_FALSE(has_colour(desk, cap, 0xFF0000u));
  // Its title is drawn: white caption text on the active caption colour.
  EXPECT_TRUE(has_colour(desk, RECT{156, 104, 220, 120}, 0xFFFFFFu));
  // Activating the first brings it over the second.
  SetActiveWindow(a);
  w32::wm::pump();
  w32::display::compose_desktop(desk);
  EXPECT_EQ(desk.at(200, 150), 0xFF0000u);
  auto png = machine_.root() / "desk.png";
  EXPECT_TRUE(w32::display::save_desktop_png(png));
  w32::gdi::Surface back;
  // Reading the file back checks that channel order and row order survive the trip through PNG.
  ASSERT_TRUE(w32::gdi::read_png(png, back));
  EXPECT_EQ(back.at(100, 150), 0xFF0000u);
}

TEST_F(DesktopTest, ClicksBecomeMessagesAndTheCloseBoxClosesTheWindow) {
  HWND plain = make("Plain", "Plain", 0, 0);
  HWND dbl = make("Dbl", "Dbl", 400, 0);
  using w32::display::Button;
  // Two quick clicks at one point in each window: x = 100 falls in Plain (0 to 300) and x = 500 in
  // Dbl (400 to 700).
  for (int x : {100, 100, 500, 500}) {
    w32::display::mouse_button(x, 100, Button::Left, true);
    w32::display::mouse_button(x, 100, Button::Left, false);
  }
  w32::wm::pump();
  // Only the class that asks for double clicks gets one.
  std::vector<UINT> want = {WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK};
  // The list holds no window handles, so the order tells them apart: the first two entries are
  // Plain's, the last two Dbl's. Button releases are not among the messages Proc notes.
  EXPECT_EQ(seen_, want);
  seen_.clear();
  RECT r;
  GetWindowRect(plain, &r);
  // With the window at 0,0 and 300 wide this gives 289,11: 3 pixels of frame, then 8 more into the
  // box.
  int cx = r.right - 3 - 8, cy = r.top + 3 + 8;  // inside the close box
  EXPECT_EQ(SendMessageA(plain, WM_NCHITTEST, 0, MAKELPARAM(cx, cy)), HTCLOSE);
  EXPECT_EQ(SendMessageA(plain, WM_NCHITTEST, 0, MAKELPARAM(r.left + 40, cy)), HTCAPTION);
  w32::display::mouse_button(cx, cy, Button::Left, true);
  w32::display::mouse_button(cx, cy, Button::Left, false);
  w32::wm::pump();
  want = {WM_SYSCOMMAND, WM_CLOSE};
  EXPECT_EQ(seen_, want);
  EXPECT_FALSE(IsWindow(plain));
  EXPECT_TRUE(IsWindow(dbl));
}

TEST_F(DesktopTest, DraggingTheCaptionMovesTheWindow) {
  HWND h = make("Plain", "Drag", 100, 100);
  using w32::display::Button;
  // The press at y = 110 is on the caption, which spans 103 to 121 for a window at y = 100. The
  // pointer then travels 100 right and 50 down, so the corner must go from 100,100 to 200,150.
  w32::display::mouse_button(150, 110, Button::Left, true);
  w32::display::mouse_move(250, 160);
  w32::display::mouse_button(250, 160, Button::Left, false);
  w32::wm::pump();
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 200);
  EXPECT_EQ(r.top, 150);
}

TEST_F(DesktopTest, DisplayModesComeFromTheMachine) {
  EXPECT_TRUE(w32::display::set_mode(640, 480, 16));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
  EXPECT_FALSE(w32::display::set_mode(123, 45, 8));
  w32::display::restore_mode();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
}

// A mode is taken only when width, height and depth all match one listed mode: a mode that
// matches a listed one on one or two axes, or each axis in a different listed mode, is refused
// and leaves the screen as it was.
TEST_F(DesktopTest, AModeMatchingOnlySomeAxesIsRefused) {
  w32::machine::set_setting("machine", "display_modes", "640x480x16,800x600x32");
  struct Case {
    int width, height, bits;
    bool taken;
  } cases[] = {
      {640, 480, 16, true},  {800, 600, 32, true},  {640, 480, 32, false},  {640, 600, 16, false},
      {800, 480, 16, false}, {640, 45, 8, false},   {123, 480, 8, false},   {123, 45, 16, false},
      {800, 480, 32, false}, {640, 600, 32, false}, {1024, 768, 16, false}, {1024, 768, 32, true},
  };
  for (const Case& c : cases) {
    w32::display::restore_mode();
    ASSERT_TRUE(w32::display::set_mode(800, 600, 32));
    EXPECT_EQ(w32::display::set_mode(c.width, c.height, c.bits), c.taken)
        << c.width << "x" << c.height << "x" << c.bits;
    const bool switched = c.taken;
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), switched ? c.width : 800) << c.width;
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), switched ? c.height : 600) << c.height;
  }
  w32::display::restore_mode();
}

TEST_F(DesktopTest, TheSdlHostShowsTheSameSceneAsTheHeadlessDesktop) {
  if (!w32test::Xvfb::available()) GTEST_SKIP() << "Xvfb or ffmpeg is not installed";
  w32test::Xvfb x(90);
  ASSERT_TRUE(x.ok());
  // Both variables must be set before the host starts, since SDL reads them when its video side is
  // initialised.
  setenv("DISPLAY", x.display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  make("Plain", "Shown on X", 60, 40);
  w32::gdi::Surface expected;
  w32::display::compose_desktop(expected);
  ASSERT_TRUE(w32::display::start_sdl_host());
  // The host presents within a few frames; grab the X screen once it has.
  auto shot = machine_.root() / "x.png";
  bool grabbed = false;
  w32::gdi::Surface got;
  for (int attempt = 0; attempt < 40 && !grabbed; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A grab can fail or catch the screen too early, so either failure just leads to the next
    // attempt, 40 at most with 100 ms before each.
    if (!x.grab(shot) || !w32::gdi::read_png(shot, got)) continue;
    // The host window is centred on the 1280 x 1024 screen.
    grabbed = got.width == 1280 && got.at(128 + 100, 128 + 100) == expected.at(100, 100);
  }
  // Comes before the assertion because a failed ASSERT returns at once and would leave the host
  // running.
  w32::display::stop_host();
  unsetenv("DISPLAY");
  ASSERT_TRUE(grabbed) << "the SDL host never showed the desktop";
  long differing = 0;
  for (int y = 0; y < expected.height; ++y)
    for (int x0 = 0; x0 < expected.width; ++x0) {
      uint32_t a = expected.at(x0, y), b = got.at(x0 + 128, y + 128);
      for (int sh = 0; sh < 24; sh += 8)
        if (std::abs(int((a >> sh) & 255) - int((b >> sh) & 255)) > 8) {
          ++differing;
          break;
        }
    }
  // For 1024 x 768 the limit is 786, so at most 785 pixels may differ.
  EXPECT_LT(differing, expected.width * expected.height / 1000);
}

}  // namespace
