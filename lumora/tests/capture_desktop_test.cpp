/*
 * Recording as a person does it, with the real program on its own X display: the capture
 * button, the Save dialog answered with Enter, the button again once the file holds two
 * seconds of pictures, and the AVI file in the program's folder read by ffprobe; and a name
 * ending in "mpg" typed instead, the record window clicked once the file holds three seconds,
 * the MPEG file read by ffprobe and decoded by ffmpeg, and the program running again in the
 * same process; and an MPEG recording onto a disk that fills, which ends by itself with its
 * message. The lengths are checked against the time the recording really took.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "capture_test_support.h"
#include "gdi/internal.h"
#include "shell/resource_ids.h"
#include "w32test/desktop_session.h"
#include "w32test/small_disk.h"

namespace lumora_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class CaptureDesktopTest : public LumoraTest {
 protected:
  // Where the capture button is, from the frame's top-left corner: measured on the same
  // program running in this process.
  POINT capture_button_offset() {
    Start();
    Connect();
    return toolbar_button_offset(1);
  }

  // The program installed in a folder of its own machine, so that its folder is the
  // application folder its files go to.
  fs::path install(const fs::path& root) {
    const fs::path folder = installed_program(root).parent_path();
    return folder;
  }

  // Starts the installed program under the SDL host with the camera and the tone, and finds
  // its capture button on the X screen.
  pid_t start_installed(w32test::DesktopSession& session, const fs::path& root, const fs::path& exe,
                        POINT offset, int& bx, int& by) {
    const pid_t pid = session.start(
        exe.string(), root,
        {"W32_CAPTURE=testcam", "W32_AUDIO=tone", "W32_DISPLAY=sdl", "SDL_VIDEODRIVER=x11"});
    if (!pid) return 0;
    const unsigned long desktop = session.find_window("Kestrane desktop");
    auto geometry = desktop ? session.geometry(desktop) : std::nullopt;
    if (!geometry) return 0;
    // The frame is the program's first window placed by default: the desktop's top-left.
    bx = geometry->x + offset.x;
    by = geometry->y + offset.y;
    list_x_ = geometry->x + 100;
    list_y_ = geometry->y + 150;
    // Connected once the picture shows below the toolbar (the desktop there is teal before).
    if (!screen_shows(session, bx, by + 120, [](uint32_t c) { return c != 0x008080; })) return 0;
    return pid;
  }

  // Whether the X screen's pixel at (x, y) holds for the condition, asked until it does.
  bool screen_shows(w32test::DesktopSession& session, int x, int y,
                    const std::function<bool(uint32_t)>& condition) {
    const fs::path png = machine_.root() / "screen.png";
    return w32test::DesktopSession::eventually(
        [&] {
          w32::gdi::Surface shot;
          if (!session.grab(png) || !w32::gdi::read_png(png, shot)) return false;
          if (x >= shot.width || y >= shot.height) return false;
          last_seen_ = shot.at(x, y) & 0xFFFFFF;
          return condition(last_seen_);
        },
        20000ms, 500ms);
  }
  // The Save dialog opens over the frame's top-left corner: where the picture was, its file
  // list's white shows (the picture there has no white).
  bool save_dialog_open(w32test::DesktopSession& session, bool open) {
    return screen_shows(session, list_x_, list_y_,
                        [open](uint32_t c) { return (c == 0xFFFFFF) == open; });
  }

  int list_x_ = 0, list_y_ = 0;
  uint32_t last_seen_ = 0;

  // What ffprobe finds in a file still being written: its video packets, and its length.
  static int video_packets(const fs::path& file) {
    if (!fs::exists(file)) return 0;
    return std::atoi(run_command(std::string(FFPROBE_PATH) +
                                 " -v quiet -select_streams v:0 -count_packets -show_entries "
                                 "stream=nb_read_packets -of csv=p=0 '" +
                                 file.string() + "'")
                         .c_str());
  }
  static double duration_of(const fs::path& file) {
    if (!fs::exists(file)) return 0;
    return std::atof(run_command(std::string(FFPROBE_PATH) +
                                 " -v quiet -show_entries format=duration -of csv=p=0 '" +
                                 file.string() + "'")
                         .c_str());
  }
  static std::string listing(const fs::path& folder) {
    std::string files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
      files +=
          e.path().filename().string() + " (" + std::to_string(fs::file_size(e.path(), ec)) + ") ";
    return files;
  }
  static double seconds_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
  }

  static double number_after(const std::string& text, const std::string& key) {
    const size_t at = text.find(key);
    return at == std::string::npos ? -1 : std::atof(text.c_str() + at + key.size());
  }

  static std::string read_log(const fs::path& log) {
    std::ifstream in(log, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // Whether the process runs an image the platform started: its environment has the command
  // line the platform tells its programs.
  static bool started_by_platform(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    const std::string env((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return env.find(std::string("W32_CMDLINE=Lumora") + '\0') != std::string::npos;
  }

  // Other processes running the installed program (the restarted one).
  static pid_t find_program(const fs::path& exe, pid_t except) {
    for (const auto& e : fs::directory_iterator("/proc")) {
      const pid_t pid = std::atoi(e.path().filename().c_str());
      if (pid <= 0 || pid == except) continue;
      std::error_code ec;
      if (fs::read_symlink(e.path() / "exe", ec) == exe) return pid;
    }
    return 0;
  }
};

TEST_F(CaptureDesktopTest, TheCaptureButtonRecordsAnAviFileWithSound) {
  if (!w32test::DesktopSession::available()) GTEST_SKIP() << "Xvfb, ffmpeg or xdotool missing";
  const POINT button = capture_button_offset();
  w32test::DesktopSession session(170);
  ASSERT_TRUE(session.ok());
  const fs::path root = machine_.root() / "desktop-machine";
  const fs::path folder = install(root);
  int bx = 0, by = 0;
  const pid_t pid = start_installed(session, root, folder / "lumora", button, bx, by);
  ASSERT_NE(pid, 0);

  ASSERT_TRUE(session.click(bx, by));
  ASSERT_TRUE(save_dialog_open(session, true)) << "no Save dialog";
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(session.key("Return"));
  ASSERT_TRUE(save_dialog_open(session, false)) << "the Save dialog stays";
  // Two seconds of pictures on the disk (the writer holds back about a second more).
  const fs::path file = folder / "Live0.AVI";
  int packets = 0;
  ASSERT_TRUE(w32test::DesktopSession::eventually(
      [&] { return (packets = video_packets(file)) >= 60; }, 20000ms, 200ms))
      << "the capture file does not grow: " << packets << " pictures, " << listing(folder);
  ASSERT_TRUE(session.click(bx, by));
  const double took = seconds_since(asked);

  std::string probe;
  EXPECT_TRUE(w32test::DesktopSession::eventually(
      [&] {
        probe = fs::exists(file) ? probe_streams(file.string()) : "";
        return probe.find("codec_type=audio") != std::string::npos;
      },
      15000ms));
  session.stop(pid);
  EXPECT_NE(probe.find("codec_type=video"), std::string::npos) << probe;
  EXPECT_NE(probe.find("r_frame_rate=1000000/33333"), std::string::npos) << probe;
  const double frames = number_after(probe, "nb_read_frames=");
  EXPECT_GE(frames, 60) << probe;
  EXPECT_LE(frames, 30 * (took + 0.5)) << probe;
  const double length = duration_of(file);
  EXPECT_GE(length, 2.0);
  EXPECT_LE(length, took + 0.5) << "the recording took " << took << " s";
}

TEST_F(CaptureDesktopTest, ANameEndingInMpgRecordsAnMpegFileUntilTheClick) {
  if (!w32test::DesktopSession::available()) GTEST_SKIP() << "Xvfb, ffmpeg or xdotool missing";
  const POINT button = capture_button_offset();
  w32test::DesktopSession session(175);
  ASSERT_TRUE(session.ok());
  const fs::path root = machine_.root() / "desktop-machine";
  const fs::path folder = install(root);
  const fs::path exe = folder / "lumora";
  int bx = 0, by = 0;
  const pid_t pid = start_installed(session, root, exe, button, bx, by);
  ASSERT_NE(pid, 0);

  ASSERT_TRUE(session.click(bx, by));
  ASSERT_TRUE(save_dialog_open(session, true)) << "no Save dialog";
  ASSERT_TRUE(session.key("End"));
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(session.key("BackSpace"));
  // Typed at a person's pace: a loaded machine must not lose a letter of the name.
  ASSERT_TRUE(session.xdotool({"type", "--delay", "80", "clip.mpg"}));
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(session.key("Return"));
  ASSERT_TRUE(save_dialog_open(session, false)) << "the Save dialog stays";
  // The record window is shown at the picture's place; the file grows as it records.
  const fs::path file = folder / "clip.mpg";
  double seen = 0;
  ASSERT_TRUE(w32test::DesktopSession::eventually([&] { return (seen = duration_of(file)) >= 3.0; },
                                                  20000ms, 200ms))
      << "the MPEG file does not grow: " << seen << " s, " << listing(folder);
  // The record window holds the mouse: a click anywhere ends the recording.
  ASSERT_TRUE(session.click(bx + 400, by + 300));
  const double took = seconds_since(asked);

  // The program starts again in its own process, as a program started from a terminal is
  // still that terminal's: the same process id, still this test's child, now the image the
  // platform started (told its command line), with its window and picture back.
  EXPECT_TRUE(w32test::DesktopSession::eventually(
      [&] { return started_by_platform(pid) && !session.find_windows("Kestrane desktop").empty(); },
      20000ms))
      << "the program did not start again";
  EXPECT_TRUE(screen_shows(session, bx, by + 120, [](uint32_t c) { return c != 0x008080; }));
  EXPECT_FALSE(session.wait_exit(pid, 0ms).has_value()) << "the program ended";
  EXPECT_EQ(find_program(exe, pid), 0) << "another process runs the program";
  session.stop(pid);

  ASSERT_TRUE(fs::exists(file)) << listing(folder);
  const std::string probe = probe_streams(file.string());
  EXPECT_NE(probe.find("codec_name=mpeg1video"), std::string::npos) << probe;
  EXPECT_NE(probe.find("codec_name=mp2"), std::string::npos) << probe;
  // The stream starts half a second in (the multiplexer's preload).
  const double length = duration_of(file);
  EXPECT_GE(length, 3.0);
  EXPECT_LE(length, took + 1.0) << "the recording took " << took << " s";
  const std::string errors =
      run_command(std::string(FFMPEG_PATH) + " -v error -i '" + file.string() + "' -f null - 2>&1");
  EXPECT_EQ(errors, "");
}

TEST_F(CaptureDesktopTest, AnMpegRecordingOntoAFullDiskEndsByItselfWithItsMessage) {
  if (!w32test::DesktopSession::available()) GTEST_SKIP() << "Xvfb, ffmpeg or xdotool missing";
  const POINT button = capture_button_offset();
  const fs::path root = machine_.root() / "desktop-machine";
  const fs::path exe = install(root) / "lumora";
  // A real disk of 640 KB as C:\Disk: about three seconds of the recording.
  w32test::SmallDisk disk(root / "drive_c" / "Disk", 640 * 1024);
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  w32test::DesktopSession session(185);
  ASSERT_TRUE(session.ok());
  const fs::path log = machine_.root() / "full.log";
  const pid_t pid = session.start(
      exe.string(), root,
      {"W32_CAPTURE=testcam", "W32_AUDIO=tone", "W32_DISPLAY=desktop", "W32_TRACE=messages"}, {},
      log);
  ASSERT_NE(pid, 0);
  const unsigned long frame = session.find_window("Kestrane Skivra-USB 300");
  ASSERT_NE(frame, 0u);
  const auto g = session.geometry(frame);
  ASSERT_TRUE(g);
  // Connected once the camera's bars show in the frame's window.
  const fs::path png = machine_.root() / "screen.png";
  ASSERT_TRUE(w32test::DesktopSession::eventually(
      [&] {
        w32::gdi::Surface shot;
        if (!session.grab(png) || !w32::gdi::read_png(png, shot)) return false;
        for (int y = g->y; y < g->y + g->height && y < shot.height; y += 5)
          if (shows_bars(shot, y, g->x, std::min(shot.width, g->x + g->width))) return true;
        return false;
      },
      20000ms, 500ms))
      << "no picture";

  ASSERT_TRUE(session.click(g->x + button.x, g->y + button.y));
  ASSERT_NE(session.find_window("Save As", 20000ms), 0u) << "no Save dialog";
  ASSERT_TRUE(session.key("End"));
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(session.key("BackSpace"));
  ASSERT_TRUE(session.xdotool({"type", "--delay", "80", "C:\\Disk\\full.mpg"}));
  ASSERT_TRUE(session.key("Return"));

  // Nobody clicks: the recording ends when the disk is full, and says so.
  const unsigned long box = session.find_window("Kestrane USB Tavro", 30000ms);
  ASSERT_NE(box, 0u) << "no message while the disk is full";
  ASSERT_TRUE(session.xdotool({"windowactivate", "--sync", std::to_string(box)}) ||
              session.click(session.geometry(box)->x + 10, session.geometry(box)->y + 10));
  ASSERT_TRUE(session.key("Return"));
  EXPECT_TRUE(w32test::DesktopSession::eventually(
      [&] { return session.find_windows("Kestrane USB Tavro").empty(); }, 10000ms));
  EXPECT_FALSE(session.wait_exit(pid, 0ms).has_value()) << "the program ended";
  session.stop(pid);
  const std::string trace = read_log(log);
  EXPECT_NE(trace.find("The disk is full; the recording was cut at 0:0"), std::string::npos)
      << trace;

  const fs::path file = root / "drive_c" / "Disk" / "full.mpg";
  const std::string probe = probe_streams(file.string());
  EXPECT_NE(probe.find("codec_name=mpeg1video"), std::string::npos) << probe;
  const std::string errors =
      run_command(std::string(FFMPEG_PATH) + " -v error -i '" + file.string() + "' -f null - 2>&1");
  EXPECT_EQ(errors.find("Invalid"), std::string::npos) << errors;
}

}  // namespace
}  // namespace lumora_test
