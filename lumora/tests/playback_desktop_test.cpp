/*
 * Playback as a person uses it: the real program on its own X server, the fourth toolbar
 * button clicked, a test-camera capture typed into the Open dialog, and the playback window's
 * moving pictures seen in two x11grab shots of the screen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "gdi/internal.h"
#include "lumora_test_support.h"
#include "w32test/desktop_session.h"
#include "w32test/test_capture.h"

namespace lumora_test {
namespace {

class LumoraPlaybackDesktopTest : public LumoraTest {};

// Pixels of the test camera's pure colour bars inside a rectangle of a screen shot.
int bar_pixels(const w32::gdi::Surface& s, int x0, int y0, int w, int h) {
  const std::set<uint32_t> bars = {0xBFBF00, 0x00BFBF, 0x00BF00, 0xBF00BF, 0xBF0000, 0x0000BF};
  int n = 0;
  for (int y = y0; y < y0 + h && y < s.height; ++y)
    for (int x = x0; x < x0 + w && x < s.width; ++x)
      n += bars.count(s.pixels[static_cast<size_t>(y) * s.width + x] & 0xFFFFFF) != 0;
  return n;
}

TEST_F(LumoraPlaybackDesktopTest, ThePlaybackButtonPlaysACaptureOnTheScreen) {
  if (!w32test::DesktopSession::available()) GTEST_SKIP() << "Xvfb, ffmpeg or xdotool missing";
  // Where the fourth button is: the same program, laid out the same way in this process.
  Start();
  CRect button;
  frame()->m_wndToolBar.GetItemRect(3, &button);
  frame()->m_wndToolBar.ClientToScreen(&button);
  const POINT at{(button.left + button.right) / 2, (button.top + button.bottom) / 2};

  // A capture of the test camera for the program's machine to play.
  const auto root = machine_.root() / "program-machine";
  ASSERT_TRUE(w32test::record_test_capture("C:\\Live3.AVI", {}));
  std::filesystem::create_directories(root / "drive_c");
  std::filesystem::copy_file(machine_.host("C:\\Live3.AVI"), root / "drive_c" / "Live3.AVI");

  w32test::DesktopSession x(180);
  ASSERT_TRUE(x.ok());
  pid_t program = x.start(LUMORA_EXE, root, {"W32_CAPTURE=testcam", "W32_DISPLAY=sdl"});
  ASSERT_NE(program, 0);
  unsigned long desktop = x.find_window("Kestrane desktop");
  ASSERT_NE(desktop, 0u);
  auto g = x.geometry(desktop);
  ASSERT_TRUE(g);
  x.xdotool({"windowfocus", "--sync", std::to_string(desktop)});

  // The button, until the Open dialog is up to take the name.
  const auto shot = machine_.root() / "shot.png";
  w32::gdi::Surface s;
  // The playback window opens at the desktop's corner over the frame: its picture begins just
  // under its caption, where the frame has its toolbar, so colour bars there are its own.
  auto playing = [&] {
    return x.grab(shot) && w32::gdi::read_png(shot, s) &&
           bar_pixels(s, g->x + 180, g->y + 26, 140, 24) > 2000;
  };
  bool typed = false;
  EXPECT_TRUE(x.eventually(
      [&] {
        if (playing()) return true;
        if (!typed) {
          x.click(g->x + at.x, g->y + at.y);
          typed = x.type("C:\\Live3.AVI") && x.key("Return");
        } else {
          typed = false;  // the dialog may not have been there yet: try again
        }
        return false;
      },
      std::chrono::milliseconds(30000), std::chrono::milliseconds(1500)))
      << bar_pixels(s, g->x + 180, g->y + 26, 140, 24) << " bar pixels";
  // Playing: the frame counter in the picture moves between two shots.
  w32::gdi::Surface first = s;
  ASSERT_TRUE(x.eventually(
      [&] { return x.grab(shot) && w32::gdi::read_png(shot, s) && s.pixels != first.pixels; },
      std::chrono::milliseconds(5000), std::chrono::milliseconds(200)));
  if (const char* dir = std::getenv("LUMORA_PNG_DIR"))
    std::filesystem::copy_file(shot, std::filesystem::path(dir) / "playback_on_x.png",
                               std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(WEXITSTATUS(x.stop(program)), 0);
}

}  // namespace
}  // namespace lumora_test
