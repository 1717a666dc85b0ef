/*
 * Connecting to real cameras (scripted fakes behind the V4L2 camera's node interface): which
 * camera "auto" and a named node reach, a busy camera as a failed connection with its reason,
 * the camera found again under a new node number, and a camera unplugged during the preview
 * and during an AVI capture.
 */
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "avicap/driver.h"
#include "capture_fixture.h"
#include "fakecam/fake_camera.h"
#include "gdi/internal.h"
#include "w32/clock.h"
#include "w32/display.h"
#include "w32/machine.h"
#include "w32/wm.h"

using namespace avicap_test;

namespace {

using Sizes = std::vector<std::pair<uint32_t, uint32_t>>;
const Sizes kWebcamSizes = {{1280, 720}, {640, 480}, {320, 240}, {160, 120}};

std::shared_ptr<fakecam::Camera> webcam(const std::string& card) {
  auto c = fakecam::make_camera({{V4L2_PIX_FMT_YUYV, kWebcamSizes}});
  c->card = card;
  return c;
}

std::string connected_name() {
  auto d = w32::avicap::open_machine_device();
  return d ? d->name() : "(none)";
}

struct Errors {
  std::mutex mu;
  std::vector<std::string> texts;
};
Errors* g_errors = nullptr;
LRESULT CALLBACK on_error(HWND, int, LPCSTR text) {
  std::lock_guard<std::mutex> g(g_errors->mu);
  g_errors->texts.push_back(text ? text : "");
  return TRUE;
}

class CameraConnectionTest : public CaptureTest {
 protected:
  void SetUp() override {
    CaptureTest::SetUp();
    g_errors = &errors_;
  }
  void TearDown() override {
    CaptureTest::TearDown();
    g_errors = nullptr;
  }
  std::vector<std::string> error_texts() {
    std::lock_guard<std::mutex> g(errors_.mu);
    return errors_.texts;
  }
  // Whether a WM_DEVICECHANGE for video devices is waiting for the host window.
  bool device_change_posted() {
    MSG m;
    bool seen = false;
    while (PeekMessageA(&m, host_, WM_DEVICECHANGE, WM_DEVICECHANGE, PM_REMOVE))
      seen = seen || m.wParam == DBT_DEVNODES_CHANGED;
    return seen;
  }

  fakecam::ScopedDirectory dev_;
  Errors errors_;
};

TEST_F(CameraConnectionTest, AutoIsTheMachinesCameraAndTheTestCameraOnlyWithoutAny) {
  w32::machine::set_setting("machine", "capture", "auto");
  EXPECT_EQ(connected_name(), "Test camera");

  auto busy = webcam("Busy Camera");
  busy->busy = EBUSY;
  dev_->plug("/dev/video0", busy);
  testing::internal::CaptureStderr();
  EXPECT_EQ(connected_name(), "(none)");  // never the test pattern
  EXPECT_EQ(connected_name(), "(none)");
  std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(told, "camera /dev/video0 is used by another program\n");  // once, not per retry

  dev_->plug("/dev/video1", webcam("Second Camera"));
  EXPECT_EQ(connected_name(), "Second Camera");

  dev_->unplug("/dev/video1");
  busy->busy = 0;
  dev_->fail_open("/dev/video0", EACCES);
  testing::internal::CaptureStderr();
  EXPECT_EQ(connected_name(), "(none)");
  told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("camera /dev/video0 cannot be opened"), std::string::npos) << told;

  // With every camera unplugged the machine still has no test pattern: it has a camera, away.
  dev_->unplug("/dev/video0");
  testing::internal::CaptureStderr();
  EXPECT_EQ(connected_name(), "(none)");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "no camera is plugged in\n");
}

TEST_F(CameraConnectionTest, ANamedCameraIsFoundAgainUnderItsNewNode) {
  auto a = webcam("Camera A"), b = webcam("Camera B");
  const std::string a_id = "/dev/v4l/by-id/usb-Fake_Camera_A_0001-video-index0";
  dev_->plug("/dev/video0", a, a_id);
  w32::machine::set_setting("machine", "capture", "/dev/video0");
  EXPECT_EQ(connected_name(), "Camera A");
  // Unplugged and back on another port: another camera took its number meanwhile.
  dev_->unplug("/dev/video0");
  dev_->plug("/dev/video0", b, "/dev/v4l/by-id/usb-Fake_Camera_B_0002-video-index0");
  dev_->plug("/dev/video2", a, a_id);
  EXPECT_EQ(connected_name(), "Camera A");
  // The by-id link names the camera wherever it is.
  w32::machine::set_setting("machine", "capture", a_id);
  EXPECT_EQ(connected_name(), "Camera A");
  // Gone for good: the camera now at the node is taken.
  dev_->unplug("/dev/video2");
  w32::machine::set_setting("machine", "capture", "/dev/video0");
  EXPECT_EQ(connected_name(), "Camera B");
}

TEST_F(CameraConnectionTest, ACameraUnpluggedDuringThePreviewEndsTheConnection) {
  auto cam = webcam("Camera A");
  dev_->plug("/dev/video0", cam);
  w32::machine::set_setting("machine", "capture", "auto");
  HWND w = make_capture();
  ASSERT_TRUE(RegisterDeviceNotificationA(host_, nullptr, DEVICE_NOTIFY_WINDOW_HANDLE));
  capSetCallbackOnError(w, on_error);
  capPreviewRate(w, 33);
  ASSERT_TRUE(capPreview(w, TRUE));
  ASSERT_TRUE(run_until([&] { return cam->frames > 3; }));
  device_change_posted();

  dev_->unplug("/dev/video0");
  EXPECT_TRUE(device_change_posted());
  CAPDRIVERCAPS caps{};
  ASSERT_TRUE(run_until([&] { return !capDriverGetCaps(w, &caps, sizeof caps); }));
  EXPECT_EQ(error_texts(), std::vector<std::string>{"The capture device has been unplugged."});
  CAPSTATUS st{};
  capGetStatus(w, &st, sizeof st);
  EXPECT_FALSE(st.fLiveWindow);
  EXPECT_EQ(st.dwReturn, DWORD(IDS_CAP_DRIVER_ERROR));  // lost, not disconnected by the caller
  EXPECT_TRUE(UnregisterDeviceNotification(host_));

  // Plugged in again (under another node), the driver connects again.
  dev_->plug("/dev/video3", cam);
  EXPECT_TRUE(capDriverConnect(w, 0));
  capGetStatus(w, &st, sizeof st);
  EXPECT_EQ(st.dwReturn, 0u);
}

TEST_F(CameraConnectionTest, AStreamsFirstPictureShowsWhenTheCameraHasItNotAtTheNextTick) {
  struct Case {
    const char* what;
    bool previewing_before;  // a picture shows already, then a format change restarts the stream
  };
  for (const Case& c : {Case{"preview switched on", false}, Case{"another format", true}}) {
    SCOPED_TRACE(c.what);
    auto cam = webcam("Camera A");
    dev_->plug("/dev/video0", cam);
    w32::machine::set_setting("machine", "capture", "auto");
    HWND w = make_capture();
    capPreviewScale(w, TRUE);
    capPreviewRate(w, 33);
    if (c.previewing_before) {
      ASSERT_TRUE(capPreview(w, TRUE));
      ASSERT_TRUE(fakecam::shows_picture(w));
    }
    {
      std::lock_guard<std::mutex> g(cam->mu);
      cam->warming_up = true;
    }
    if (c.previewing_before)
      ASSERT_TRUE(set_format(320, 240, BI_RGB, 24));
    else
      ASSERT_TRUE(capPreview(w, TRUE));
    w32::wm::pump();
    EXPECT_FALSE(fakecam::shows_picture(w)) << "the camera has none yet";

    // The camera's first picture comes; the clock stands still, so no preview tick is due.
    const uint64_t now = w32::clock::now_ms();
    {
      std::lock_guard<std::mutex> g(cam->mu);
      cam->warming_up = false;
    }
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fakecam::shows_picture(w) && std::chrono::steady_clock::now() < give_up) {
      w32::wm::wait_message_for(20);
      w32::wm::pump();
    }
    EXPECT_TRUE(fakecam::shows_picture(w));
    EXPECT_EQ(w32::clock::now_ms(), now);
    // From then on the preview timer paces it: a tick a preview interval later takes the next.
    const uint64_t frames = cam->frames;
    run_until([&] { return cam->frames > frames; });
    EXPECT_GE(w32::clock::now_ms() - now, 30u);
    DestroyWindow(w);
    dev_->unplug("/dev/video0");
  }
}

TEST_F(CameraConnectionTest, AVideoNodeAppearingOrGoingIsAnnouncedAtOnce) {
  namespace fs = std::filesystem;
  fs::path folder = machine_.host("C:\\") / "dev-watch";
  fs::create_directories(folder);
  w32::avicap::watch_device_folder(folder.string());
  ASSERT_TRUE(RegisterDeviceNotificationA(host_, nullptr, DEVICE_NOTIFY_WINDOW_HANDLE));
  auto announced = [&] {
    // The watch runs on its own thread: real time, not the machine's clock.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < give_up) {
      if (device_change_posted()) return true;
      w32::wm::wait_message_for(10);
    }
    return false;
  };
  { std::ofstream(folder / "audio0"); }  // not a video node
  { std::ofstream(folder / "video4"); }
  EXPECT_TRUE(announced());
  fs::remove(folder / "video4");
  EXPECT_TRUE(announced());
  EXPECT_TRUE(UnregisterDeviceNotification(host_));
}

struct UnplugAt {
  fakecam::Directory* dir;
  std::atomic<int> frames{0};
  int at = 0;
};
UnplugAt* g_unplug = nullptr;
LRESULT CALLBACK unplug_on_frame(HWND, LPVIDEOHDR) {
  if (++g_unplug->frames == g_unplug->at) g_unplug->dir->unplug("/dev/video0");
  return TRUE;
}

TEST_F(CameraConnectionTest, ACameraUnpluggedDuringACaptureEndsItWithACompleteFile) {
  dev_->plug("/dev/video0", webcam("Camera A"));
  w32::machine::set_setting("machine", "capture", "auto");
  HWND w = make_capture();
  ASSERT_TRUE(set_format(320, 240, BI_RGB, 24));
  CAPTUREPARMS p{};
  capCaptureGetSetup(w, &p, sizeof p);
  p.dwRequestMicroSecPerFrame = 66667;
  p.fCaptureAudio = FALSE;
  p.fLimitEnabled = TRUE;
  p.wTimeLimit = 20;
  p.fYield = TRUE;
  ASSERT_TRUE(capCaptureSetSetup(w, &p, sizeof p));
  ASSERT_TRUE(capFileSetCaptureFile(w, "C:\\Lost.AVI"));
  capSetCallbackOnError(w, on_error);
  UnplugAt unplug;
  unplug.dir = &*dev_;
  unplug.at = 10;
  g_unplug = &unplug;
  capSetCallbackOnVideoStream(w, unplug_on_frame);
  ASSERT_TRUE(capCaptureSequence(w));
  CAPDRIVERCAPS caps{};
  ASSERT_TRUE(run_until([&] { return !capDriverGetCaps(w, &caps, sizeof caps); }));
  g_unplug = nullptr;
  EXPECT_EQ(error_texts(), std::vector<std::string>{"The capture device has been unplugged."});
  CAPSTATUS st{};
  capGetStatus(w, &st, sizeof st);
  EXPECT_FALSE(st.fCapturingNow);
  EXPECT_EQ(st.dwCurrentVideoFrame, 10u);

  std::string file = machine_.host("C:\\Lost.AVI").string();
  std::string probe = run(std::string(FFPROBE_PATH) +
                          " -v error -count_frames -show_entries stream=nb_read_frames,width "
                          "-of default=noprint_wrappers=1 '" +
                          file + "' 2>&1");
  EXPECT_EQ(probe, "width=320\nnb_read_frames=10\n");
}

}  // namespace
