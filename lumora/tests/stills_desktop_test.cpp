/*
 * Snapshots as a person takes them: the real program on an X server of its own under the SDL
 * host, its toolbar's snapshot button clicked twice with the mouse. Two viewers show the
 * camera's picture and the application folder holds the two frames as 24-bit BMP files.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "gdi/internal.h"
#include "shell/resource_ids.h"
#include "stills_test_support.h"
#include "video/capture_state.h"
#include "w32test/desktop_session.h"

namespace lumora_test {
namespace {

namespace fs = std::filesystem;

// The test camera's first colour bar, the 75 % white.
bool white_bar(uint32_t c) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(static_cast<int>((c >> shift) & 255) - 0xBF) > 8) return false;
  return true;
}

struct Layout {
  POINT button{};             // the snapshot button's centre, from the frame's top-left corner
  RECT viewer{};              // the first viewer's window and client area
  POINT client{};             // its client area's top-left corner, from the window's
  int width = 0, height = 0;  // the camera's picture
};

using StillsDesktopTest = StillsTest;

TEST_F(StillsDesktopTest, TwoClicksOnTheSnapshotButtonOpenTwoViewers) {
  if (!w32test::DesktopSession::available()) GTEST_SKIP() << "Xvfb, ffmpeg or xdotool missing";
  // The program lays itself out the same on every machine: where the button and the first
  // viewer's picture are, measured on the headless desktop.
  Layout at;
  StartWithCamera();
  {
    at.button = toolbar_button_offset(2);
    frame()->SendMessage(WM_COMMAND, ID_SNAPSHOT, 0);
    POINT origin{0, 0};
    ::ClientToScreen(viewer(0)->m_hWnd, &origin);
    at.viewer = window_rect(viewer(0)->m_hWnd);
    at.client.x = origin.x - at.viewer.left;
    at.client.y = origin.y - at.viewer.top;
    at.width = g_curFormat.width;
    at.height = g_curFormat.height;
  }

  // The program as installed: its own machine, its folder C:\Lumora, the real clock.
  const fs::path root = machine_.root() / "program-machine";
  const fs::path folder = installed_program(root).parent_path();
  w32test::DesktopSession session(160);
  ASSERT_TRUE(session.ok());
  const pid_t program =
      session.start((folder / "lumora").string(), root,
                    {"W32_CAPTURE=testcam", "W32_DISPLAY=sdl", "SDL_VIDEODRIVER=x11"});
  ASSERT_NE(program, 0);
  const unsigned long desktop = session.find_window("Kestrane desktop", std::chrono::seconds(20));
  ASSERT_NE(desktop, 0u);
  const auto d = session.geometry(desktop);
  ASSERT_TRUE(d.has_value());

  const fs::path shot = machine_.root() / "screen.png";
  w32::gdi::Surface screen;
  auto grab = [&] { return session.grab(shot) && w32::gdi::read_png(shot, screen); };
  // The frame is the first window, at the desktop's corner; once its picture shows, drag it
  // by its caption out of the way of the viewers that open at the corner.
  ASSERT_TRUE(w32test::DesktopSession::eventually(
      [&] { return grab() && white_bar(screen.at(d->x + 8, d->y + at.button.y + 40)); },
      std::chrono::seconds(20)));
  constexpr int kMove = 500;
  auto moved = [&] {
    return grab() && white_bar(screen.at(d->x + kMove + 8, d->y + at.button.y + 40));
  };
  bool dragged = false;
  for (int attempt = 0; attempt < 3 && !dragged; ++attempt) {
    const std::string y = std::to_string(d->y + 10);
    session.xdotool({"mousemove", "--sync", std::to_string(d->x + 80), y, "mousedown", "1"});
    for (int step = 1; step <= 10; ++step)
      session.xdotool({"mousemove", "--sync", std::to_string(d->x + 80 + kMove * step / 10), y,
                       "sleep", "0.03"});
    session.xdotool({"mouseup", "1"});
    dragged = w32test::DesktopSession::eventually(moved, std::chrono::seconds(5));
  }
  ASSERT_TRUE(dragged) << "the frame could not be dragged";

  const int bx = d->x + kMove + at.button.x, by = d->y + at.button.y;
  for (const char* name : {"Pic0.TMP", "Pic1.TMP"}) {
    ASSERT_TRUE(session.click(bx, by));
    ASSERT_TRUE(w32test::DesktopSession::eventually([&] {
      return fs::exists(folder / name) && fs::file_size(folder / name) > 54;
    })) << name;
  }
  // Both viewers show the picture: the second over the first, 25 pixels further in.
  const int cx = d->x + at.client.x, cy = d->y + at.client.y;
  EXPECT_TRUE(w32test::DesktopSession::eventually([&] {
    return grab() && white_bar(screen.at(cx + 5, cy + 200)) &&
           white_bar(screen.at(cx + 25 + 5, cy + 25 + 200));
  })) << "the two viewers were not seen";
  session.stop(program);
  for (const char* name : {"Pic0.TMP", "Pic1.TMP"}) {
    std::ifstream in(folder / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    BmpInfo info = read_bmp_info(bytes);
    EXPECT_EQ(info.width, at.width) << name;
    EXPECT_EQ(info.height, at.height) << name;
    EXPECT_EQ(info.bits, 24) << name;
  }
}

}  // namespace
}  // namespace lumora_test
