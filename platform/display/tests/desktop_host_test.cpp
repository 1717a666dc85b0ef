/*
 * The desktop host in the test's process under an X server of its own: windows become X
 * windows at their places, a full-screen display mode's window fills the monitor, and a
 * program that shows nothing never loads SDL2 (nor any other heavy back-end).
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "display/changes.h"
#include "w32/advapi.h"
#include "w32/display.h"
#include "w32/kernel.h"
#include "w32/user.h"
#include "w32/wm.h"
#include "w32test/desktop_session.h"
#include "w32test/fresh_machine.h"
#include "w32test/mapped_libraries.h"
#include "x_error_probe.h"

namespace {

using DesktopHostTest = w32test::MachineTest;

LRESULT CALLBACK Plain(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefWindowProcA(h, m, w, l);
}

TEST_F(DesktopHostTest, AProgramOfFilesAndTheRegistryLoadsNoMediaBackEnd) {
  HANDLE f = CreateFileA("C:\\probe.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(f, "probe", 5, &written, nullptr));
  CloseHandle(f);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Probe", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  DWORD value = 7, size = sizeof value, type = 0;
  RegSetValueExA(key, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_FALSE(w32::display::sdl_loaded());
  EXPECT_EQ(w32test::mapped_backends(), std::vector<std::string>{});
}

TEST_F(DesktopHostTest, WindowsAreXWindowsAndAFullScreenModeFillsTheMonitor) {
  if (!w32test::DesktopSession::available()) GTEST_SKIP() << "Xvfb, ffmpeg or xdotool missing";
  w32test::DesktopSession x(210);
  ASSERT_TRUE(x.ok());
  setenv("DISPLAY", x.display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  WNDCLASSA wc{};
  wc.lpfnWndProc = Plain;
  wc.lpszClassName = "HostPlain";
  RegisterClassA(&wc);
  std::string error;
  ASSERT_TRUE(w32::display::start_desktop_host(&error)) << error;
  // The virtual screen is the monitor.
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), w32test::Xvfb::kWidth);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), w32test::Xvfb::kHeight);
  HWND h = CreateWindowExA(0, "HostPlain", "Placed window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120,
                           90, 300, 200, nullptr, nullptr, nullptr, nullptr);
  w32::wm::pump();
  const unsigned long xw = x.find_window("Placed window");
  ASSERT_NE(xw, 0u);
  std::optional<w32test::ScreenRect> g;
  EXPECT_TRUE(x.eventually([&] {
    g = x.geometry(xw);
    return g && g->x == 120 && g->y == 90 && g->width == 300 && g->height == 200;
  }));
  // Moved by the program, the X window follows.
  SetWindowPos(h, nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  w32::wm::pump();
  EXPECT_TRUE(x.eventually([&] {
    g = x.geometry(xw);
    return g && g->x == 200 && g->y == 150;
  }));
  // Moved on the real desktop (as a window manager does), the platform window follows.
  ASSERT_TRUE(x.xdotool({"windowmove", std::to_string(xw), "300", "260"}));
  RECT r{};
  EXPECT_TRUE(x.eventually([&] {
    w32::wm::pump();
    GetWindowRect(h, &r);
    return r.left == 300 && r.top == 260;
  })) << r.left
      << "," << r.top;
  // Dragged by the platform's own caption, on the real screen, the window moves by as much.
  ASSERT_TRUE(
      x.xdotool({"mousemove", "--sync", "360", "270", "mousedown", "1", "mousemove", "--sync",
                 "400", "290", "mousemove", "--sync", "460", "320", "mouseup", "1"}));
  EXPECT_TRUE(x.eventually([&] {
    w32::wm::pump();
    GetWindowRect(h, &r);
    return r.left == 400 && r.top == 310;
  })) << r.left
      << "," << r.top;
  EXPECT_TRUE(x.eventually([&] {
    g = x.geometry(xw);
    return g && g->x == 400 && g->y == 310;
  }));
  // A display mode's full-screen window is shown on the whole monitor.
  ASSERT_TRUE(w32::display::set_mode(640, 480, 32));
  HWND full = CreateWindowExA(0, "HostPlain", "Full screen", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                              nullptr, nullptr, nullptr, nullptr);
  w32::wm::pump();
  const unsigned long xf = x.find_window("Full screen");
  ASSERT_NE(xf, 0u);
  EXPECT_TRUE(x.eventually([&] {
    g = x.geometry(xf);
    return g && g->width == w32test::Xvfb::kWidth && g->height == w32test::Xvfb::kHeight;
  })) << (g ? g->width : 0)
      << "x" << (g ? g->height : 0);
  DestroyWindow(full);
  w32::display::restore_mode();
  DestroyWindow(h);
  w32::wm::pump();
  w32::display::stop_host();
  unsetenv("DISPLAY");
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
}

TEST_F(DesktopHostTest, OnlyWindowsTheProgramPlacedSayWhereTheyGo) {
  if (!w32test::DesktopSession::available()) GTEST_SKIP() << "Xvfb, ffmpeg or xdotool missing";
  w32test::DesktopSession x(212);
  ASSERT_TRUE(x.ok());
  setenv("DISPLAY", x.display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  WNDCLASSA wc{};
  wc.lpfnWndProc = Plain;
  wc.lpszClassName = "HostPlaces";
  RegisterClassA(&wc);
  std::string error;
  ASSERT_TRUE(w32::display::start_desktop_host(&error)) << error;
  struct Case {
    const char* title;
    int x;
    bool moved_later, placed;
  };
  const Case cases[] = {{"Default place", CW_USEDEFAULT, false, false},
                        {"Own place", 140, false, true},
                        {"Moved later", CW_USEDEFAULT, true, true}};
  for (const Case& c : cases) {
    HWND h = CreateWindowExA(0, "HostPlaces", c.title, WS_OVERLAPPEDWINDOW, c.x, 100, 200, 150,
                             nullptr, nullptr, nullptr, nullptr);
    if (c.moved_later) SetWindowPos(h, nullptr, 60, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(h, SW_SHOW);
    w32::wm::pump();
    const unsigned long xw = x.find_window(c.title);
    ASSERT_NE(xw, 0u) << c.title;
    auto hints = x.x_tool("xprop", {"-id", std::to_string(xw), "WM_NORMAL_HINTS"});
    ASSERT_TRUE(hints) << c.title;
    EXPECT_EQ(hints->find("user specified location") != std::string::npos, c.placed)
        << c.title << ": " << *hints;
    EXPECT_EQ(hints->find("program specified location"), std::string::npos) << c.title;
    DestroyWindow(h);
  }
  w32::wm::pump();
  w32::display::stop_host();
  unsetenv("DISPLAY");
}

// A window growing past the screen's work area (here the monitor: no window manager says
// otherwise) is moved back onto it, as the platform keeps top-level windows on the screen.
TEST_F(DesktopHostTest, AWindowGrowingPastTheWorkAreaMovesBackOntoIt) {
  if (!w32test::DesktopSession::available()) GTEST_SKIP() << "Xvfb, ffmpeg or xdotool missing";
  w32test::DesktopSession x(216);
  ASSERT_TRUE(x.ok());
  setenv("DISPLAY", x.display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  WNDCLASSA wc{};
  wc.lpfnWndProc = Plain;
  wc.lpszClassName = "HostGrowing";
  RegisterClassA(&wc);
  std::string error;
  ASSERT_TRUE(w32::display::start_desktop_host(&error)) << error;
  const int W = w32test::Xvfb::kWidth, H = w32test::Xvfb::kHeight;
  HWND h = CreateWindowExA(0, "HostGrowing", "Growing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, W - 400,
                           H - 300, 300, 200, nullptr, nullptr, nullptr, nullptr);
  w32::wm::pump();
  ASSERT_NE(x.find_window("Growing"), 0u);
  SetWindowPos(h, nullptr, 0, 0, 500, 450, SWP_NOMOVE | SWP_NOZORDER);
  RECT r{};
  EXPECT_TRUE(x.eventually([&] {
    w32::wm::pump();
    GetWindowRect(h, &r);
    return r.right == W && r.bottom == H;
  })) << r.left
      << "," << r.top << " " << r.right << "," << r.bottom;
  EXPECT_EQ(r.right - r.left, 500);
  EXPECT_EQ(r.bottom - r.top, 450);
  DestroyWindow(h);
  w32::wm::pump();
  w32::display::stop_host();
  unsetenv("DISPLAY");
}

// A request of the host's that fails at the X server (a window gone before the event reached
// it) is an error Xlib reports to the process; the host's handler survives it.
TEST_F(DesktopHostTest, AnXProtocolErrorDoesNotEndTheProgram) {
  if (!w32test::DesktopSession::available()) GTEST_SKIP() << "Xvfb, ffmpeg or xdotool missing";
  w32test::DesktopSession x(214);
  ASSERT_TRUE(x.ok());
  setenv("DISPLAY", x.display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  std::string error;
  ASSERT_TRUE(w32::display::start_desktop_host(&error)) << error;
  ASSERT_TRUE(w32test::send_to_missing_window(x.display()));
  SUCCEED() << "still running";
  w32::display::stop_host();
  unsetenv("DISPLAY");
}

}  // namespace

namespace {

// What a host is told to present: the painted area on the top-level window, nothing else.
TEST_F(DesktopHostTest, OnlyWhatWasPaintedIsToBePresented) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = Plain;
  wc.lpszClassName = "DamagePlain";
  RegisterClassA(&wc);
  w32::display::track_damage(true);
  HWND top = CreateWindowExA(0, "DamagePlain", "Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 40, 400,
                             300, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowExA(0, "DamagePlain", "", WS_CHILD | WS_VISIBLE, 10, 20, 100, 80, top,
                               nullptr, nullptr, nullptr);
  w32::wm::pump();
  w32::display::take_damage(top);  // the first paint
  EXPECT_FALSE(w32::display::take_damage(top).all);
  EXPECT_TRUE(w32::display::take_damage(top).rects.empty()) << "nothing changed, nothing to show";
  // The child draws through a DC of its own: its area, where it lies in the top-level window.
  HDC dc = GetDC(child);
  RECT fill{0, 0, 100, 80};
  FillRect(dc, &fill, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(child, dc);
  POINT origin{0, 0};
  ClientToScreen(child, &origin);
  RECT tr;
  GetWindowRect(top, &tr);
  w32::display::Damage d = w32::display::take_damage(top);
  ASSERT_FALSE(d.all);
  ASSERT_EQ(d.rects.size(), 1u);
  EXPECT_EQ(d.rects[0].left, origin.x - tr.left);
  EXPECT_EQ(d.rects[0].top, origin.y - tr.top);
  EXPECT_EQ(d.rects[0].right - d.rects[0].left, 100);
  EXPECT_EQ(d.rects[0].bottom - d.rects[0].top, 80);
  // A change of unknown extent redraws every window whole.
  w32::display::mark_dirty();
  EXPECT_TRUE(w32::display::take_damage(top).all);
  w32::display::track_damage(false);
  DestroyWindow(top);
}

}  // namespace
