/*
 * Cameras of today behind the program (scripted fakes behind the V4L2 camera): an HD-only
 * camera runs at its 30 frames a second and its sizes come through "Video Format" chosen by
 * mouse, the frame staying within the screen; a camera plugged in after start replaces the
 * test picture; a camera plugged in again or late comes back at the program's size, not its
 * own; the reason a camera cannot be used shows in the window; and one unplugged during an
 * MPEG recording ends it with its file complete, tells the user and gives the picture back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/mpeg_wnd.h"
#include "capture_test_support.h"
#include "fakecam/fake_camera.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "video/live_video_wnd.h"
#include "w32/machine.h"
#include "w32/wm.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

namespace lumora_test {
namespace {

std::shared_ptr<fakecam::Camera> webcam() {
  return fakecam::make_camera({{V4L2_PIX_FMT_YUYV, {{640, 480}, {320, 240}, {160, 120}}}});
}

class HdCameraTest : public CaptureTest {
 protected:
  void SetUp() override {
    CaptureTest::SetUp();
    w32::machine::set_setting("machine", "capture", "auto");
  }
  void StartConnected() {
    Start();
    Connect();
    ASSERT_TRUE(CaptureWindowExists());
  }
  // Chooses entries of the Video Format dialog by mouse and closes it with the one button
  // the program leaves visible.
  void choose_format(const std::vector<std::pair<int, std::string>>& choices) {
    w32test::Responders r;
    r.when("#32770", "Video Format", [&](HWND dlg) {
      for (int i = 0; i < 20 && IsWindowVisible(GetDlgItem(dlg, IDOK)); ++i) {
        w32::wm::advance(5);
        w32::wm::pump();
      }
      for (const auto& [id, text] : choices)
        EXPECT_TRUE(w32test::choose_in_combo(GetDlgItem(dlg, id), text, dlg)) << text;
      w32test::click(GetDlgItem(dlg, IDCANCEL), dlg);
    });
    command(ID_VIDEO_FORMAT);
    EXPECT_EQ(r.acted(), 1);
  }
  CMpegWnd* mpeg() const { return dynamic_cast<CMpegWnd*>(frame()->m_pMpegWnd); }
  fakecam::ScopedDirectory dev_;
};

TEST_F(HdCameraTest, AnHdCameraRunsAtThirtyFramesASecondAndItsSizeFitsTheFrameInTheScreen) {
  auto cam = fakecam::make_hd_camera();
  dev_->plug("/dev/video0", cam);
  StartConnected();
  // The program's CIF, made from the camera's 1280 x 720 in MJPEG: only MJPEG gives 30 fps.
  EXPECT_EQ(pane(ID_INDICATOR_FORMAT), "352x288x24 (RGB)");
  EXPECT_EQ(cam->fourcc, V4L2_PIX_FMT_MJPEG);
  EXPECT_EQ(cam->interval.denominator, 30u);

  choose_format({{200, "1920 x 1080"}, {202, "MJPEG 30 fps"}});
  EXPECT_EQ(pane(ID_INDICATOR_FORMAT), "1920x1080x24 (RGB)");
  EXPECT_EQ(cam->width, 1920u);
  EXPECT_EQ(cam->fourcc, V4L2_PIX_FMT_MJPEG);
  // The frame stays on the 1024 x 768 screen: the picture is shown smaller, its aspect kept.
  RECT f = window_rect(frame()->m_hWnd);
  EXPECT_LE(width(f), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_LE(height(f), GetSystemMetrics(SM_CYSCREEN));
  RECT cap = window_rect(g_hCapWnd);
  EXPECT_NEAR(double(width(cap)) / height(cap), 16.0 / 9.0, 0.02);
  RECT client;
  view()->GetClientRect(&client);
  EXPECT_EQ(width(client), width(cap) + 2 * GetSystemMetrics(SM_CXBORDER));

  // Back into the table from the larger size: by the size buttons' ladder (a width off it
  // counts as the CIF step), and by the dialog.
  command(ID_INCREASE_SIZE);
  EXPECT_EQ(pane(ID_INDICATOR_FORMAT), "640x480x24 (RGB)");
  choose_format({{200, "1280 x 720"}});
  EXPECT_EQ(pane(ID_INDICATOR_FORMAT), "1280x720x24 (RGB)");
  choose_format({{200, "640 x 480 (scaled)"}});
  EXPECT_EQ(pane(ID_INDICATOR_FORMAT), "640x480x24 (RGB)");
  view()->GetClientRect(&client);
  EXPECT_EQ(width(client), 640 + 2 * GetSystemMetrics(SM_CXBORDER));
  EXPECT_EQ(frame()->m_nSizeIndex, 5);
}

TEST_F(HdCameraTest, ACameraPluggedInAgainComesBackAtTheProgramsSizeNotItsPowerOnOne) {
  auto cam = fakecam::make_hd_camera();
  dev_->plug("/dev/video0", cam);
  StartConnected();
  choose_format({{200, "640 x 480 (scaled)"}});
  ASSERT_EQ(pane(ID_INDICATOR_FORMAT), "640x480x24 (RGB)");
  const RECT before = window_rect(frame()->m_hWnd);

  dev_->unplug("/dev/video0");
  Advance(40);
  EXPECT_FALSE(CaptureWindowExists());
  dev_->plug("/dev/video0", cam);  // back in YUYV 1280 x 720, as it powers on
  w32::wm::pump();
  ASSERT_TRUE(CaptureWindowExists());
  EXPECT_EQ(status(), "Connected");
  EXPECT_EQ(pane(ID_INDICATOR_FORMAT), "640x480x24 (RGB)");
  BITMAPINFOHEADER h{};
  capGetVideoFormat(g_hCapWnd, &h, sizeof h);
  EXPECT_EQ(h.biWidth, 640);
  const RECT after = window_rect(frame()->m_hWnd);
  EXPECT_EQ(width(after), width(before));
  EXPECT_EQ(height(after), height(before));
}

TEST_F(HdCameraTest, ACameraThatComesLateStartsAtTheProgramsSize) {
  w32::machine::set_setting("machine", "capture", "/dev/video0");
  testing::internal::CaptureStderr();
  Start();
  Connect();
  EXPECT_FALSE(CaptureWindowExists());
  dev_->plug("/dev/video0", fakecam::make_hd_camera());
  Advance(2000);
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(CaptureWindowExists());
  EXPECT_EQ(status(), "Connected");
  EXPECT_EQ(pane(ID_INDICATOR_FORMAT), "352x288x24 (RGB)");
  RECT client;
  view()->GetClientRect(&client);
  EXPECT_EQ(width(client), 352 + 2 * GetSystemMetrics(SM_CXBORDER));
}

TEST_F(HdCameraTest, ACameraPluggedInAfterStartReplacesTheTestPictureAtOnce) {
  StartConnected();  // no video device: the test camera stands in
  EXPECT_EQ(pane(ID_INDICATOR_FORMAT), "352x288x24 (RGB)");
  auto cam = webcam();
  dev_->plug("/dev/video0", cam);
  Advance(100);
  ASSERT_TRUE(CaptureWindowExists());
  EXPECT_EQ(status(), "Connected");
  EXPECT_EQ(pane(ID_INDICATOR_FORMAT), "352x288x24 (RGB)");
  const uint64_t seen = cam->frames;
  EXPECT_GT(seen, 0u);
  Advance(200);
  EXPECT_GT(cam->frames, seen) << "the preview comes from the camera";
}

TEST_F(HdCameraTest, TheReasonACameraCannotBeUsedShowsUnderCantConnectInTheProgramsLanguage) {
  struct Case {
    const char* language;
    const char* reason;
  };
  for (const Case& c :
       {Case{"en", "camera /dev/video0 is used by another program"},
        Case{"de", "Kamera /dev/video0 wird von einem anderen Programm verwendet"}}) {
    SCOPED_TRACE(c.language);
    w32::machine::set_setting("machine", "language", c.language);
    auto cam = webcam();
    cam->busy = EBUSY;
    dev_->plug("/dev/video0", cam);
    testing::internal::CaptureStderr();
    Start();
    Connect();
    EXPECT_FALSE(CaptureWindowExists());
    EXPECT_EQ(g_pLiveVideoWnd->ReasonLines(),
              (std::vector<std::string>{AfxLoadString(IDS_CANT_CONNECT), c.reason}));
    EXPECT_TRUE(IsWindowVisible(g_pLiveVideoWnd->m_hWnd));
    RECT band = window_rect(g_pLiveVideoWnd->m_hWnd);
    RECT client;
    view()->GetClientRect(&client);
    EXPECT_GE(height(client), height(band)) << "the frame shows the band whole";
    Advance(2000);
    EXPECT_EQ(g_pLiveVideoWnd->ReasonLines().size(), 2u) << "until the connection succeeds";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(c.reason) + "\n");
    cam->busy = 0;
    Advance(2000);
    EXPECT_TRUE(CaptureWindowExists());
    EXPECT_TRUE(g_pLiveVideoWnd->ReasonLines().empty());
    ASSERT_TRUE(CloseAndEnd());
    app_.reset();
    dev_->unplug("/dev/video0");
  }
}

TEST_F(HdCameraTest, UnpluggedDuringAnMpegRecordingTheFileIsCompleteTheUserToldAndThePictureBack) {
  auto cam = fakecam::make_hd_camera();
  dev_->plug("/dev/video0", cam);
  StartConnected();
  {
    w32test::Responders r;
    answer_save(r, "unplugged.mpg");
    answer_boxes(r, IDOK, "");
    command(ID_FULL_MOTION_CAPTURE);
  }
  ASSERT_TRUE(mpeg()->m_bRecording);
  ASSERT_TRUE(run_until([&] { return cam->frames > 20; }));
  w32test::Responders r;
  answer_boxes(r, IDOK);
  dev_->unplug("/dev/video0");
  ASSERT_TRUE(run_until([&] { return !boxes_.empty(); }));
  EXPECT_EQ(boxes_, std::vector<std::string>{"The capture device has been unplugged."});
  EXPECT_FALSE(mpeg()->m_bRecording);
  EXPECT_FALSE(IsWindowVisible(mpeg()->m_hWnd));
  EXPECT_NE(GetCapture(), mpeg()->m_hWnd);
  const std::string probe = probe_streams(host("C:\\Lumora\\unplugged.mpg"));
  EXPECT_NE(probe.find("codec_name=mpeg1video"), std::string::npos) << probe;
  EXPECT_EQ(probe.find("nb_read_frames=0"), std::string::npos) << probe;
  // The main picture reconnects as after any recording: with the camera back, it is there.
  dev_->plug("/dev/video0", cam);
  ASSERT_TRUE(run_until([&] { return CaptureWindowExists(); }));
  EXPECT_TRUE(frame()->m_bEnableOptions);
}

}  // namespace
}  // namespace lumora_test
