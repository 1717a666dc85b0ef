/*
 * Real cameras (scripted fakes behind the V4L2 camera): one without the CIF size still starts
 * at 352 x 288, a busy one is a failed connection rather than a test pattern, and one unplugged
 * while the picture runs sends the program back to its retries until it is plugged in again,
 * under another node.
 */
#include <gtest/gtest.h>

#include "fakecam/fake_camera.h"
#include "lumora_test_support.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "w32/machine.h"
#include "w32/wm.h"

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

}  // namespace
}  // namespace lumora_test
