/*
 * Real cameras (scripted fakes behind the V4L2 camera): one without the CIF size still starts
 * at 352 x 288, a busy one is a failed connection rather than a test pattern, and one unplugged
 * while the picture runs sends the program back to its retries until it is plugged in again,
 * under another node. And the real program, its camera missing, says so and shows no test
 * pattern.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fakecam/fake_camera.h"
#include "lumora_test_support.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "gdi/internal.h"
#include "w32/machine.h"
#include "w32/wm.h"
#include "w32test/desktop_session.h"

namespace lumora_test {
namespace {

std::shared_ptr<fakecam::Camera> webcam() {
  return fakecam::make_camera(
      {{V4L2_PIX_FMT_YUYV, {{1280, 720}, {640, 480}, {320, 240}, {160, 120}}}});
}

class LumoraCameraTest : public LumoraTest {
 protected:
  void SetUp() override { w32::machine::set_setting("machine", "capture", "auto"); }
  fakecam::ScopedDirectory dev_;
};

TEST_F(LumoraCameraTest, AnUnpluggedCameraGoesBackToTheRetriesAndIsTakenAgainUnderItsNewNode) {
  auto cam = webcam();
  dev_->plug("/dev/video0", cam);
  Start();
  Connect();
  ASSERT_TRUE(CaptureWindowExists());
  // The camera lacks CIF; the first connection's 352 x 288 is made from its 640 x 480.
  EXPECT_EQ(pane(ID_INDICATOR_FORMAT), "352x288x24 (RGB)");
  EXPECT_EQ(cam->width, 640u);
  Advance(200);
  const uint64_t shown = cam->frames;
  EXPECT_GT(shown, 0u);

  dev_->unplug("/dev/video0");
  Advance(40);
  EXPECT_FALSE(CaptureWindowExists());
  EXPECT_EQ(status(), "Can't connect the device");
  Advance(2000);
  EXPECT_EQ(status(), "Try to connecting.");
  EXPECT_EQ(g_nConnectFailures, 1u);

  // Plugged in again it comes back as /dev/video1, and is taken at once, not at the next retry.
  dev_->plug("/dev/video1", cam);
  w32::wm::pump();
  ASSERT_TRUE(CaptureWindowExists());
  EXPECT_EQ(status(), "Connected");
  Advance(200);
  EXPECT_GT(cam->frames, shown);
}

TEST_F(LumoraCameraTest, ABusyCameraIsAFailedConnectionAndNotATestPattern) {
  auto cam = webcam();
  cam->busy = EBUSY;
  dev_->plug("/dev/video0", cam);
  testing::internal::CaptureStderr();
  Start();
  Connect();
  EXPECT_FALSE(CaptureWindowExists());
  EXPECT_EQ(status(), "Can't connect the device");
  Advance(2000);
  EXPECT_EQ(status(), "Try to connecting.");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "camera /dev/video0 is used by another program\n");
  // The other program lets it go.
  cam->busy = 0;
  Advance(2000);
  EXPECT_TRUE(CaptureWindowExists());
  EXPECT_EQ(status(), "Connected");
}

// Pixels of the view's grey, which shows where the picture would be until one covers it.
int view_grey_pixels(const std::filesystem::path& png) {
  w32::gdi::Surface s;
  if (!w32::gdi::read_png(png, s)) return -1;
  int n = 0;
  for (uint32_t p : s.pixels) n += (p & 0xFFFFFF) == 0x808080;
  return n;
}

std::string read_text(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(LumoraCameraTest, TheRealProgramWithItsCameraMissingSaysWhyAndShowsNoTestPattern) {
  if (!w32test::DesktopSession::available()) GTEST_SKIP() << "Xvfb, ffmpeg or xdotool missing";
  if (std::filesystem::exists("/dev/video7")) GTEST_SKIP() << "this machine has /dev/video7";
  w32test::DesktopSession x(240);
  ASSERT_TRUE(x.ok());
  const auto root = machine_.root() / "program-machine";
  const auto told = machine_.root() / "stderr.txt";
  pid_t program =
      x.start("/bin/sh", root, {"W32_CAPTURE=/dev/video7", "W32_DISPLAY=sdl"},
              {"-c", std::string("exec '") + LUMORA_EXE + "' 2>'" + told.string() + "'"});
  ASSERT_NE(program, 0);
  ASSERT_NE(x.find_window("Kestrane desktop"), 0u);
  const auto screen = machine_.root() / "screen.png";
  // The frame stays a strip of the view's grey: no picture, not even a test one, has covered
  // it.
  EXPECT_TRUE(x.eventually(
      [&] {
        return x.grab(screen) && view_grey_pixels(screen) > 1000 &&
               read_text(told).find("camera") != std::string::npos;
      },
      std::chrono::milliseconds(15000), std::chrono::milliseconds(300)))
      << view_grey_pixels(screen) << " grey pixels; told: " << read_text(told);
  if (const char* dir = std::getenv("LUMORA_PNG_DIR"))
    std::filesystem::copy_file(screen, std::filesystem::path(dir) / "no_camera.png",
                               std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(WEXITSTATUS(x.stop(program)), 0);
  // Once, however many retries ran.
  EXPECT_EQ(read_text(told), "camera /dev/video7 is not there\n");
}

}  // namespace
}  // namespace lumora_test
