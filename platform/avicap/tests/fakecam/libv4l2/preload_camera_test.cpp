/*
 * The preloadable fake camera: the platform's own V4L2 camera finds it at a device node that
 * does not exist and takes its frames through libv4l2 (which is the fake's); a program that
 * bypasses libv4l2 meets the same camera through libc; and another maker's webcam program
 * shows its picture.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "w32test/command_output.h"
#include "w32test/desktop_session.h"
#include "w32test/fresh_machine.h"

namespace fs = std::filesystem;

namespace {

// A node no machine here has, so the camera found there can only be the fake.
constexpr const char* kNode = "/dev/video47";

std::string camera_env(const fs::path& root, const std::string& formats, const fs::path& trace) {
  const fs::path lib = fs::path(FAKECAM_PRELOAD_DIR) / "libv4l2.so.0";
  return "env LD_PRELOAD='" + lib.string() + "' LD_LIBRARY_PATH='" + FAKECAM_PRELOAD_DIR +
         "' FAKECAM_NODE=" + kNode + " FAKECAM_FORMATS=" + formats + " FAKECAM_TRACE='" +
         trace.string() + "' W32_ROOT='" + root.string() + "' W32_CAPTURE=" + kNode +
         " W32_DISPLAY=headless W32_AUDIO=none ";
}

std::string read_all(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct PlatformCase {
  const char* formats;
  int width, height;
};

class PreloadPlatformTest : public testing::TestWithParam<PlatformCase> {
 protected:
  w32test::FreshMachine machine_{"win2000", kNode, "none"};
};

TEST_P(PreloadPlatformTest, PlatformCameraTakesTheFakesFramesThroughLibv4l2) {
  const PlatformCase& c = GetParam();
  const fs::path trace = machine_.root() / "trace.txt";
  const std::string out = w32test::command_output(
      camera_env(machine_.root(), c.formats, trace) + PROBE_EXE + " platform " +
      std::to_string(c.width) + " " + std::to_string(c.height) + " 2>&1; echo exit=$?");
  EXPECT_NE(out.find("camera Fake UVC Camera"), std::string::npos) << out;
  EXPECT_NE(out.find("libv4l2 " + (fs::path(FAKECAM_PRELOAD_DIR) / "libv4l2.so.0").string()),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("frame " + std::to_string(c.width) + "x" + std::to_string(c.height)),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("exit=0"), std::string::npos) << out;
  // The camera was streamed in the format it was limited to, and gave frames.
  const std::string said = read_all(trace);
  EXPECT_NE(said.find(std::string("S_FMT ") + c.formats), std::string::npos) << said;
  EXPECT_NE(said.find("STREAMON"), std::string::npos) << said;
  EXPECT_NE(said.find("DQBUF"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Formats, PreloadPlatformTest,
                         testing::Values(PlatformCase{"YUYV", 320, 240},
                                         PlatformCase{"MJPG", 640, 480},
                                         PlatformCase{"MJPG", 352, 288}),
                         [](const testing::TestParamInfo<PlatformCase>& i) {
                           return std::string(i.param.formats) + "_" +
                                  std::to_string(i.param.width) + "x" +
                                  std::to_string(i.param.height);
                         });

TEST(PreloadRawTest,
     ProgramWithoutLibv4l2StreamsYuyvAnd422MjpegThroughLibcWithSignExtendedRequests) {
  w32test::FreshMachine machine("win2000", kNode, "none");
  const std::string out = w32test::command_output(
      camera_env(machine.root(), "YUYV,MJPG", machine.root() / "trace.txt") + PROBE_EXE + " raw " +
      kNode + " 2>&1; echo exit=$?");
  EXPECT_NE(out.find("raw ok"), std::string::npos) << out;
  EXPECT_NE(out.find("exit=0"), std::string::npos) << out;
}

// Points of the screen showing the fake camera's picture: its fixed blue, red and green away
// from it.
int camera_points(const w32test::DesktopSession& session, const fs::path& raw) {
  const std::string size =
      std::to_string(w32test::Xvfb::kWidth) + "x" + std::to_string(w32test::Xvfb::kHeight);
  w32test::command_output("ffmpeg -loglevel error -y -f x11grab -video_size " + size + " -i " +
                          session.display() + " -frames:v 1 -f rawvideo -pix_fmt rgb24 '" +
                          raw.string() + "'");
  const std::string px = read_all(raw);
  int n = 0;
  for (size_t i = 0; i + 2 < px.size(); i += 3 * 7) {
    const int r = static_cast<uint8_t>(px[i]), g = static_cast<uint8_t>(px[i + 1]),
              b = static_cast<uint8_t>(px[i + 2]);
    n += std::abs(b - 96) <= 24 && (std::abs(r - b) > 24 || std::abs(g - b) > 24);
  }
  return n;
}

TEST(PreloadGuvcviewTest, AnotherWebcamProgramShowsTheFakesPicture) {
#ifdef W32_SANITIZED
  GTEST_SKIP() << "the sanitizer build's fake camera needs a runtime that guvcview lacks";
#endif
  if (!w32test::DesktopSession::available()) GTEST_SKIP() << "Xvfb, ffmpeg or xdotool missing";
  std::string guvcview = w32test::command_output("command -v guvcview");
  while (!guvcview.empty() && std::isspace(static_cast<unsigned char>(guvcview.back())))
    guvcview.pop_back();
  if (guvcview.empty()) GTEST_SKIP() << "guvcview is not installed";
  w32test::FreshMachine machine("win2000", kNode, "none");
  w32test::DesktopSession session(150);
  ASSERT_TRUE(session.ok());
  const fs::path lib = fs::path(FAKECAM_PRELOAD_DIR) / "libv4l2.so.0";
  const fs::path trace = machine.root() / "trace.txt";
  const pid_t pid = session.start(
      guvcview, machine.root(),
      {"LD_PRELOAD=" + lib.string(), std::string("LD_LIBRARY_PATH=") + FAKECAM_PRELOAD_DIR,
       std::string("FAKECAM_NODE=") + kNode, "FAKECAM_FORMATS=MJPG",
       "FAKECAM_TRACE=" + trace.string()},
      {"-d", kNode, "-x", "320x240", "-f", "MJPG", "-a", "none"}, machine.root() / "out.txt");
  ASSERT_NE(pid, 0);
  // A 320 x 240 picture is some 1500 points of the grid; most of it showing is enough.
  EXPECT_TRUE(w32test::DesktopSession::eventually([&] {
    return camera_points(session, machine.root() / "screen.rgb") > 1000;
  })) << read_all(machine.root() / "out.txt");
  session.stop(pid);
  EXPECT_NE(read_all(trace).find("S_FMT MJPG 320x240"), std::string::npos) << read_all(trace);
}

}  // namespace
