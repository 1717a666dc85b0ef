/*
 * The X server going away under a running lumora (the desktop host's display lost) while it
 * records: the program ends its session as a signal would end it (the recording stopped with
 * a complete file, the settings saved) and then exits with an error that says why.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "capture_test_support.h"
#include "gdi/internal.h"
#include "shell/resource_ids.h"
#include "w32/machine.h"
#include "w32test/desktop_session.h"

namespace lumora_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string read_all(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using DisplayLossTest = LumoraTest;

TEST_F(DisplayLossTest, TheXServerDyingDuringARecordingEndsTheSessionWithACompleteFile) {
  if (!w32test::DesktopSession::available()) GTEST_SKIP() << "Xvfb, ffmpeg or xdotool missing";
  // The capture button, measured on the program laid out in this process.
  Start();
  Connect();
  const POINT offset = toolbar_button_offset(1);

  const fs::path root = machine_.root() / "program-machine";
  const fs::path folder = installed_program(root).parent_path();
  w32test::DesktopSession x(250);
  ASSERT_TRUE(x.ok());
  const fs::path log = machine_.root() / "program.log";
  const pid_t pid =
      x.start((folder / "lumora").string(), root,
              {"W32_DISPLAY=desktop", "W32_CAPTURE=testcam", "W32_AUDIO=tone"}, {}, log);
  ASSERT_NE(pid, 0);
  const unsigned long frame_window = x.find_window("Kestrane Skivra-USB 300");
  ASSERT_NE(frame_window, 0u) << read_all(log);
  const auto g = x.geometry(frame_window);
  ASSERT_TRUE(g);
  // The capture button, then Enter in its Save dialog: the recording runs.
  const fs::path file = folder / "Live0.AVI";
  ASSERT_TRUE(x.eventually(
      [&] {
        if (!x.find_windows("Save As").empty()) return true;
        x.click(g->x + offset.x, g->y + offset.y);
        return x.find_window("Save As", 3000ms) != 0;
      },
      30000ms, 500ms))
      << "no Save dialog";
  // Enter, until the dialog has taken it (a busy machine may still be showing it).
  ASSERT_TRUE(x.eventually(
      [&] {
        x.key("Return");
        return x.eventually([&] { return x.find_windows("Save As").empty(); }, 2000ms);
      },
      20000ms))
      << "the Save dialog stays";
  // Recording for a while (a second of the camera's picture is about 9 MB).
  ASSERT_TRUE(
      x.eventually([&] { return fs::exists(file) && fs::file_size(file) > 6000000; }, 20000ms))
      << "no recording";

  // The X server dies.
  ASSERT_EQ(kill(x.server().pid(), SIGKILL), 0);
  const auto status = x.wait_exit(pid, 30000ms);
  ASSERT_TRUE(status) << "the program did not end: " << read_all(log);
  ASSERT_TRUE(WIFEXITED(*status)) << read_all(log);
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  const std::string said = read_all(log);
  EXPECT_NE(said.find("the X display " + x.display() + " was lost"), std::string::npos) << said;

  // The recording is a complete file: its index and lengths written, as after a stop.
  const std::string probe = probe_streams(file.string());
  EXPECT_NE(probe.find("codec_type=video"), std::string::npos) << probe;
  EXPECT_NE(probe.find("codec_type=audio"), std::string::npos) << probe;
  const std::string length =
      run_command(std::string(FFPROBE_PATH) +
                  " -v error -show_entries format=duration -of csv=p=0 '" + file.string() + "'");
  EXPECT_GT(std::atof(length.c_str()), 0.3) << length;
  // The session's settings, as the frame writes them when the session ends (read on the
  // program's machine, once this process's own program is gone).
  TearDown();
  w32::machine::reopen(root);
  for (const char* name : {"bCanAudio", "nFrameRate", "szAviName", "szBmpName"}) {
    DWORD type = 0;
    std::string bytes;
    EXPECT_TRUE(read_value(name, type, bytes)) << name << " was not saved";
  }
}

}  // namespace
}  // namespace lumora_test
