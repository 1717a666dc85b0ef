/*
 * The live picture as the user sees it: the test camera's colour bars inside the frame on the
 * headless desktop, and the real program under the SDL host on an X server.
 *
 * Set LUMORA_PNG_DIR to keep the headless picture as live.png there.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "gdi/internal.h"
#include "lumora_test_support.h"
#include "video/capture_state.h"
#include "video/live_video_wnd.h"
#include "w32/display.h"
#include "w32test/xvfb.h"

namespace lumora_test {
namespace {

using LumoraLivePictureTest = LumoraTest;

TEST_F(LumoraLivePictureTest, TheFrameShowsTheTestCamerasPicture) {
  Start();
  Connect();
  Advance(200);
  ASSERT_TRUE(CaptureWindowExists());
  const auto png = machine_.root() / "live.png";
  ASSERT_TRUE(w32::display::save_window_png(frame()->m_hWnd, png));
  w32::gdi::Surface shot;
  ASSERT_TRUE(w32::gdi::read_png(png, shot));
  RECT f = window_rect(frame()->m_hWnd), cap = window_rect(g_hCapWnd);
  EXPECT_EQ(shot.width, width(f));
  EXPECT_EQ(shot.height, height(f));
  const int left = cap.left - f.left, top = cap.top - f.top;
  // Below the moving square, above the grey ramp.
  EXPECT_TRUE(shows_bars(shot, top + 200, left, left + 352));
  // Nothing of the view's grey between the picture and the frame's edge.
  EXPECT_NE(shot.at(left - 2, top + 200) & 0xFFFFFF, 0x808080u);
  if (const char* dir = std::getenv("LUMORA_PNG_DIR"))
    std::filesystem::copy_file(png, std::filesystem::path(dir) / "live.png",
                               std::filesystem::copy_options::overwrite_existing);
}

TEST_F(LumoraLivePictureTest, BeforeTheCameraConnectsTheViewShowsItsGrey) {
  Start();
  ASSERT_FALSE(CaptureWindowExists());
  w32::gdi::Surface shot;
  w32::display::compose_window(frame()->m_hWnd, shot);
  RECT f = window_rect(frame()->m_hWnd), v = window_rect(g_pLiveVideoWnd->m_hWnd);
  RECT view = window_rect(frame()->GetActiveView()->m_hWnd);
  // Where the picture will be, inside the view: grey, never the toolbar's magenta mask.
  int magenta = 0, grey = 0;
  for (int y = std::max(v.top, view.top) + 2; y < std::min(v.bottom, view.bottom) - 2; ++y)
    for (int x = std::max(v.left, view.left) + 2; x < std::min(v.right, view.right) - 2; ++x) {
      uint32_t c = shot.at(x - f.left, y - f.top) & 0xFFFFFF;
      magenta += c == 0xFF00FF;
      grey += c == 0x808080;
    }
  EXPECT_EQ(magenta, 0);
  EXPECT_GT(grey, 0);
}

TEST_F(LumoraLivePictureTest, TheProgramShowsThePictureUnderTheSdlHost) {
  if (!w32test::Xvfb::available()) GTEST_SKIP() << "Xvfb or ffmpeg is not installed";
  w32test::Xvfb x(120);
  ASSERT_TRUE(x.ok());
  // The program runs as the user starts it: its own machine, the real clock, the SDL host.
  const std::string root = (machine_.root() / "program-machine").string();
  std::vector<std::string> env = {
      "W32_ROOT=" + root,       "W32_CAPTURE=testcam", "W32_DISPLAY=sdl", "W32_AUDIO=none",
      "DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11", "HOME=" + root};
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const char* argv[] = {LUMORA_EXE, nullptr};
  pid_t program = 0;
  ASSERT_EQ(
      posix_spawn(&program, LUMORA_EXE, nullptr, nullptr, const_cast<char**>(argv), envp.data()),
      0);

  const auto shot = machine_.root() / "x.png";
  bool seen = false;
  w32::gdi::Surface got;
  for (int attempt = 0; attempt < 100 && !seen; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!x.grab(shot) || !w32::gdi::read_png(shot, got)) continue;
    for (int y = 0; y < got.height && !seen; y += 7) seen = shows_bars(got, y, 0, got.width);
  }
  kill(program, SIGTERM);
  int status = 0;
  waitpid(program, &status, 0);
  EXPECT_TRUE(seen) << "the X screen never showed the camera's picture";
}

}  // namespace
}  // namespace lumora_test
