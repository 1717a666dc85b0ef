/*
 * The camera's stream as a connection starts it (scripted fakes behind the V4L2 camera): once,
 * in the format the picture will have, whether at the program's start, on a camera plugged in
 * again or for another size step; and the first picture on the screen in the same round of
 * messages in which the camera has it, not a preview tick later.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "capture_test_support.h"
#include "fakecam/fake_camera.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "video/live_video_wnd.h"
#include "w32/display.h"
#include "w32/machine.h"
#include "w32/wm.h"

namespace lumora_test {
namespace {

std::shared_ptr<fakecam::Camera> webcam() {
  return fakecam::make_camera({{V4L2_PIX_FMT_YUYV, {{640, 480}, {320, 240}, {160, 120}}}});
}

// Whether the capture window shows a camera picture.
bool picture_shown() {
  return CaptureWindowExists() && IsWindowVisible(g_hCapWnd) && fakecam::shows_picture(g_hCapWnd);
}

class CameraStreamTest : public CaptureTest {
 protected:
  void SetUp() override {
    CaptureTest::SetUp();
    w32::machine::set_setting("machine", "capture", "auto");
  }
  fakecam::ScopedDirectory dev_;
};

TEST_F(CameraStreamTest, AConnectionStartsTheStreamOnceInItsFinalFormatAndShowsItsFirstPicture) {
  struct Case {
    const char* what;
    std::function<std::shared_ptr<fakecam::Camera>()> camera;
    uint32_t fourcc, width, height;  // what the camera streams
  };
  const Case cases[] = {
      // 352 x 288 made from its 640 x 480.
      {"webcam", webcam, V4L2_PIX_FMT_YUYV, 640, 480},
      // Coming up in YUYV at 10 fps, taken in MJPEG for the preview's 30 fps.
      {"HD camera", fakecam::make_hd_camera, V4L2_PIX_FMT_MJPEG, 1280, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto cam = c.camera();
    dev_->plug("/dev/video0", cam);
    Start();
    Connect();
    ASSERT_TRUE(CaptureWindowExists());
    EXPECT_EQ(cam->streamons, 1);
    EXPECT_EQ(cam->fourcc, c.fourcc);
    EXPECT_EQ(cam->width, c.width);
    EXPECT_EQ(cam->height, c.height);
    // The camera had a picture as soon as its stream started: it shows with the connection,
    // the clock not moved on to the preview's first tick.
    EXPECT_TRUE(picture_shown());
    const uint64_t frames = cam->frames;
    Advance(200);
    EXPECT_GT(cam->frames, frames) << "the stream runs";
    EXPECT_EQ(cam->streamons, 1);
    ASSERT_TRUE(CloseAndEnd());
    app_.reset();
    dev_->unplug("/dev/video0");
  }
}

TEST_F(CameraStreamTest, AReconnectionAndASizeStepEachStartTheStreamOnceAndShowAtOnce) {
  auto cam = webcam();
  dev_->plug("/dev/video0", cam);
  Start();
  Connect();
  ASSERT_TRUE(CaptureWindowExists());
  Advance(100);
  ASSERT_EQ(cam->streamons, 1);

  struct Step {
    const char* what;
    std::function<void()> act;
    int new_streams;  // STREAMONs the step makes
    uint32_t width;   // the camera's size after it
    const char* pane;
  };
  const Step steps[] = {
      // 320 x 240 is the camera's own: its stream stops, changes and starts once.
      {"smaller", [&] { command(ID_DECREASE_SIZE); }, 1, 320, "320x240x24 (RGB)"},
      // 352 x 288 is made from 640 x 480 again.
      {"larger", [&] { command(ID_INCREASE_SIZE); }, 1, 640, "352x288x24 (RGB)"},
      // 640 x 480 comes from the 640 x 480 it already streams: the stream goes on.
      {"larger again", [&] { command(ID_INCREASE_SIZE); }, 0, 640, "640x480x24 (RGB)"},
      // Unplugged and plugged in again under another node: connected at once, one stream.
      {"plugged in again",
       [&] {
         dev_->unplug("/dev/video0");
         Advance(40);
         ASSERT_FALSE(CaptureWindowExists());
         dev_->plug("/dev/video1", cam);
         w32::wm::pump();
       },
       1, 640, "640x480x24 (RGB)"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const int before = cam->streamons;
    s.act();
    ASSERT_TRUE(CaptureWindowExists());
    EXPECT_EQ(cam->streamons - before, s.new_streams);
    EXPECT_EQ(cam->width, s.width);
    EXPECT_EQ(pane(ID_INDICATOR_FORMAT), s.pane);
    EXPECT_TRUE(picture_shown()) << "in the same round, before any preview tick";
    Advance(100);
    EXPECT_EQ(cam->streamons - before, s.new_streams) << "and no more while it runs";
  }
}

TEST_F(CameraStreamTest, ACameraWhoseStreamCannotStartIsAFailedConnectionWithTheReason) {
  auto cam = webcam();
  cam->bandwidth = 100;  // the USB link has room for none of its formats
  dev_->plug("/dev/video0", cam);
  testing::internal::CaptureStderr();
  Start();
  Connect();
  EXPECT_FALSE(CaptureWindowExists());
  EXPECT_EQ(status(), "Can't connect the device");
  const std::vector<std::string> reason = {
      AfxLoadString(IDS_CANT_CONNECT),
      "camera /dev/video0 has not enough USB bandwidth for any of its picture formats"};
  EXPECT_EQ(g_pLiveVideoWnd->ReasonLines(), reason);
  const int tried = cam->streamons;
  Advance(2000);
  EXPECT_EQ(status(), "Try to connecting.");
  EXPECT_EQ(g_pLiveVideoWnd->ReasonLines(), reason);
  EXPECT_EQ(cam->streamons, tried) << "every STREAMON refused";
  testing::internal::GetCapturedStderr();
  // Another device gives the link back.
  cam->bandwidth = UINT64_MAX;
  Advance(2000);
  ASSERT_TRUE(CaptureWindowExists());
  EXPECT_EQ(status(), "Connected");
  // The trial that a camera which could not stream is given when it is opened, then its
  // stream at the program's rate.
  EXPECT_EQ(cam->streamons, 2);
  EXPECT_TRUE(picture_shown());
  // Once it streamed, the next connection makes no trial.
  const int before = cam->streamons;
  dev_->unplug("/dev/video0");
  Advance(40);
  dev_->plug("/dev/video0", cam);
  w32::wm::pump();
  ASSERT_TRUE(CaptureWindowExists());
  EXPECT_EQ(cam->streamons - before, 1);
}

}  // namespace
}  // namespace lumora_test
