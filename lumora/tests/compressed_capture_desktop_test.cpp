/*
 * A compressed recording as a person makes it, with the real program on its own X display
 * (bare and under a window manager): Options > Video format, 1280 x 720 chosen in the driver's
 * dialog, Options > Video compression, Motion JPEG chosen, the capture button, the Save dialog
 * answered with Enter, three seconds, the button again; the AVI file read by ffprobe (1280 x 720
 * MJPEG at 30 frames a second, with sound, about ninety frames), then opened with the playback
 * button and playing in its own window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "capture_test_support.h"
#include "gdi/internal.h"
#include "w32test/desktop_session.h"

namespace lumora_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Where the frame's toolbar buttons lie, from its top-left corner (measured in-process).
struct Buttons {
  POINT options{}, capture{}, playback{};
};

class CompressedCaptureDesktopTest : public LumoraTest,
                                     public testing::WithParamInterface<std::string> {
 protected:
  Buttons learn_buttons() {
    Start();
    Connect();
    return Buttons{toolbar_button_offset(0), toolbar_button_offset(1), toolbar_button_offset(3)};
  }

  // Finds a window by title, clicks its caption so that it has the keyboard, and presses the
  // keys (which mean the same when pressed again) until it has gone: on a loaded machine a
  // window manager may still be handing the focus over when the first keys arrive.
  static bool answer(w32test::DesktopSession& x, const std::string& title,
                     const std::vector<std::string>& keys) {
    const unsigned long w = x.find_window(title, 15000ms);
    if (!w) return false;
    for (int attempt = 0; attempt < 5; ++attempt) {
      auto g = x.geometry(w);
      if (!g) return true;  // gone already
      x.click(g->x + g->width / 2, g->y + 8);
      std::this_thread::sleep_for(300ms);
      for (const std::string& k : keys) x.key(k);
      if (x.eventually([&] { return x.find_windows(title).empty(); }, 3000ms)) return true;
    }
    return false;
  }
};

TEST_P(CompressedCaptureDesktopTest, AnMjpgCaptureChosenInTheOptionsRecordsAndPlays) {
  if (!w32test::DesktopSession::available()) GTEST_SKIP() << "Xvfb, ffmpeg or xdotool missing";
  const std::string manager = GetParam();
  if (!manager.empty() && !w32test::DesktopSession::has_window_manager(manager))
    GTEST_SKIP() << manager << " is not installed";
  const Buttons b = learn_buttons();
  w32test::DesktopSession x(manager.empty() ? 210 : 215, manager);
  ASSERT_TRUE(x.ok());
  const fs::path root = machine_.root() / "desktop-machine";
  const fs::path folder = installed_program(root).parent_path();
  const pid_t pid = x.start((folder / "lumora").string(), root,
                            {"W32_CAPTURE=testcam", "W32_AUDIO=tone", "W32_DISPLAY=desktop"});
  ASSERT_NE(pid, 0);
  const unsigned long frame_window = x.find_window("Kestrane Skivra-USB 300");
  ASSERT_NE(frame_window, 0u);
  std::optional<w32test::ScreenRect> g;
  // Connected once the picture shows under the toolbar.
  const fs::path png = machine_.root() / "screen.png";
  ASSERT_TRUE(x.eventually(
      [&] {
        g = x.geometry(frame_window);
        w32::gdi::Surface s;
        return g && x.grab(png) && w32::gdi::read_png(png, s) &&
               g->y + b.capture.y + 120 < s.height &&
               (s.at(g->x + b.capture.x, g->y + b.capture.y + 120) & 0xFFFFFF) != 0x008080;
      },
      20000ms, 500ms));

  // An item of the Options menu, chosen with the keyboard, until its dialog is up.
  auto options = [&](int item, const std::string& dialog) {
    return x.eventually(
        [&] {
          x.key("Escape");
          // Where the frame is now: one that grew past the screen is moved back onto it, by
          // the window manager or the program, maybe after the last look.
          if (auto now = x.geometry(frame_window)) g = now;
          if (!x.click(g->x + b.options.x, g->y + b.options.y) || !x.find_window("#32768", 3000ms))
            return false;
          for (int i = 0; i <= item; ++i) x.key("Down");
          x.key("Return");
          return x.find_window(dialog, 3000ms) != 0;
        },
        30000ms, 100ms);
  };
  // Video format, the first item: the size list has the keyboard, the largest size is its
  // last entry; Enter closes the dialog with it.
  const int first_width = g->width;
  ASSERT_TRUE(options(0, "Video Format")) << "no Video Format dialog";
  ASSERT_TRUE(answer(x, "Video Format", {"End", "Return"}));
  // The frame has grown with the picture (up to the screen, which shows it scaled); it keeps
  // its place and its toolbar.
  ASSERT_TRUE(x.eventually([&] {
    g = x.geometry(frame_window);
    return g && g->width > first_width + 300;
  })) << "the frame did not take the new size";
  // Video compression, the third item: Motion JPEG follows full frames; Enter is OK.
  ASSERT_TRUE(options(2, "Video Compression")) << "no Video Compression dialog";
  ASSERT_TRUE(answer(x, "Video Compression", {"Home", "Down", "Return"}));

  g = x.geometry(frame_window);
  ASSERT_TRUE(g);
  ASSERT_TRUE(x.click(g->x + b.capture.x, g->y + b.capture.y));
  ASSERT_TRUE(answer(x, "Save As", {"Return"}));
  std::this_thread::sleep_for(3000ms);
  ASSERT_TRUE(x.click(g->x + b.capture.x, g->y + b.capture.y));

  const fs::path file = folder / "Live0.AVI";
  std::string probe;
  EXPECT_TRUE(w32test::DesktopSession::eventually(
      [&] {
        probe = fs::exists(file) ? probe_streams(file.string()) : "";
        return probe.find("codec_type=audio") != std::string::npos;
      },
      15000ms));
  EXPECT_NE(probe.find("codec_name=mjpeg"), std::string::npos) << probe;
  EXPECT_NE(probe.find("r_frame_rate=1000000/33333"), std::string::npos) << probe;
  const size_t at = probe.find("nb_read_frames=");
  const int frames = at == std::string::npos ? 0 : std::atoi(probe.c_str() + at + 15);
  EXPECT_GT(frames, 70) << probe;
  EXPECT_LT(frames, 120) << probe;
  EXPECT_EQ(run_command(std::string(FFPROBE_PATH) +
                        " -v error -select_streams v:0 -show_entries stream=width,height -of "
                        "csv=p=0 '" +
                        file.string() + "'"),
            "1280,720\n");

  // The playback button: the Open dialog starts at the last capture; Enter plays it in a
  // window of its own whose picture moves.
  ASSERT_TRUE(x.click(g->x + b.playback.x, g->y + b.playback.y));
  ASSERT_TRUE(answer(x, "Open", {"Return"}));
  const unsigned long player = x.find_window("Live0.AVI", 15000ms);
  ASSERT_NE(player, 0u) << "no playback window";
  auto pg = x.geometry(player);
  ASSERT_TRUE(pg);
  w32::gdi::Surface first, later;
  auto picture = [&](w32::gdi::Surface& s) { return x.grab(png) && w32::gdi::read_png(png, s); };
  ASSERT_TRUE(x.eventually([&] { return picture(first); }, 5000ms));
  // A 1280 x 720 window may reach past the screen: what of it is on the screen is looked at.
  auto differs = [&] {
    if (!picture(later) || later.width != first.width || later.height != first.height) return false;
    for (int y = std::max(0, pg->y + 30); y < std::min(first.height, pg->y + pg->height - 40); ++y)
      for (int xx = std::max(0, pg->x + 4); xx < std::min(first.width, pg->x + pg->width - 4); ++xx)
        if (first.at(xx, y) != later.at(xx, y)) return true;
    return false;
  };
  EXPECT_TRUE(x.eventually(differs, 5000ms, 300ms)) << "the playback window's picture stands";
  EXPECT_EQ(x.stop(pid), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, CompressedCaptureDesktopTest,
                         testing::Values("", "openbox"), w32test::window_manager_name);

}  // namespace
}  // namespace lumora_test
