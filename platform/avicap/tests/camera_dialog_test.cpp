/*
 * The driver's dialogs on a real camera (a scripted fake): "Video Source" with a control the
 * camera holds inactive, a menu with a hole, a refused value and the choice between cameras;
 * "Video Format" with the camera's own sizes first, the scaled ones marked, and its rates.
 */
#include <map>
#include <string>
#include <vector>

#include "avicap/driver.h"
#include "capture_fixture.h"
#include "fakecam/fake_camera.h"
#include "user/internal.h"
#include "w32/machine.h"
#include "w32/user_controls.h"
#include "w32test/dialog_fit.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

using namespace avicap_test;

namespace {

// Builds a camera that sends YUYV only. The sizes go in largest first, so a test that finds them
// listed smallest first knows the driver sorted them. The caller keeps the shared pointer after
// plugging the camera in and reads from it what the driver really set.
std::shared_ptr<fakecam::Camera> webcam(const std::string& card) {
  auto c = fakecam::make_camera(
      {{V4L2_PIX_FMT_YUYV, {{1280, 720}, {640, 480}, {320, 240}, {160, 120}}}});
  c->card = card;
  return c;
}

// Reads the list as the user sees it, in order. A control that is not in the dialog answers 0 to
// the count and gives an empty vector.
std::vector<std::string> combo_items(HWND dlg, int id) {
  std::vector<std::string> out;
  LRESULT n = SendDlgItemMessageA(dlg, id, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    // CB_GETLBTEXT takes no buffer length, so an item and its terminator must fit in these 128
    // bytes.
    char text[128] = {};
    SendDlgItemMessageA(dlg, id, CB_GETLBTEXT, static_cast<WPARAM>(i),
                        reinterpret_cast<LPARAM>(text));
    out.emplace_back(text);
  }
  return out;
}

// Starting at -1 searches from the top of the list. The whole text must match, so "352 x 288" does
// not find "352 x 288 (scaled)". With no match the result is CB_ERR (-1), which clears the
// selection when passed on to CB_SETCURSEL.
int find_item(HWND dlg, int id, const std::string& text) {
  return static_cast<int>(SendDlgItemMessageA(dlg, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(text.c_str())));
}

class CameraDialogTest : public CaptureTest {
 protected:
  // The base class sets up first, then the capture setting is written. Each test plugs in its
  // cameras before it calls make_capture, so they are already there when the capture window is
  // created.
  void SetUp() override {
    CaptureTest::SetUp();
    w32::machine::set_setting("machine", "capture", "auto");
  }
  fakecam::ScopedDirectory dev_;
};

TEST_F(CameraDialogTest, VideoSourceShowsInactiveControlsDisabledRealMenuEntriesAndRefusals) {
  auto cam = webcam("Camera A");
  dev_->plug("/dev/video0", cam);
  HWND w = make_capture();
  // Set before the dialog opens, so the 200 typed below is refused when OK is clicked.
  cam->brightness_locked = true;
  w32test::Responders r;
  std::string refused;
  // The dialog call does not return until the dialog closes, so what happens inside it is
  // registered beforehand. The lambda must close the dialog itself.
  r.when("#32770", "Video Source", [&](HWND dlg) {
    // Brightness, automatic white balance, power line frequency, white balance temperature.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, 100)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, 103)));  // while the automatic one is on
    EXPECT_EQ(combo_items(dlg, 102), (std::vector<std::string>{"Disabled", "50 Hz", "Auto"}));
    EXPECT_EQ(SendDlgItemMessageA(dlg, 102, CB_GETCURSEL, 0, 0), 1);
    // List position 2 stands for menu value 3, because the hole has no row. Sending the position
    // instead of the value would ask the camera for the missing entry. CB_SETCURSEL sends no
    // notification, so the choice is applied by OK.
    SendDlgItemMessageA(dlg, 102, CB_SETCURSEL, 2, 0);
    SetDlgItemTextA(dlg, 100, "200");
    w32test::click_button(dlg, IDOK);
    // The camera took the menu entry but refused the brightness: said, and the dialog stays.
    char text[128] = {};
    GetDlgItemTextA(dlg, 99, text, sizeof text);
    refused = text;
    // The refusal left the dialog open; without this click capDlgVideoSource would not return.
    w32test::click_button(dlg, IDCANCEL);
  });
  ASSERT_TRUE(capDlgVideoSource(w));
  // Shows that the lambda ran; otherwise the checks inside it would be skipped unnoticed.
  EXPECT_EQ(r.acted(), 1);
  EXPECT_EQ(refused, "The camera refused: Brightness");
  // The accepted entry stays set although the dialog was finally left by Cancel.
  EXPECT_EQ(cam->power_line, 3);  // "Auto" is entry 3, after the missing 2
  EXPECT_EQ(cam->brightness, 128);
}

TEST_F(CameraDialogTest, VideoFormatListsTheCamerasSizesFirstThenTheScaledOnesAndItsRates) {
  auto cam = webcam("Camera A");
  dev_->plug("/dev/video0", cam);
  HWND w = make_capture();
  w32test::Responders r;
  r.when("#32770", "Video Format", [&](HWND dlg) {
    EXPECT_EQ(combo_items(dlg, 200),
              (std::vector<std::string>{"160 x 120", "320 x 240", "640 x 480", "1280 x 720",
                                        "128 x 96 (scaled)", "176 x 144 (scaled)",
                                        "352 x 288 (scaled)", "704 x 576 (scaled)"}));
    EXPECT_EQ(combo_items(dlg, 202),
              (std::vector<std::string>{"YUYV 30 fps", "YUYV 25 fps", "YUYV 20 fps", "YUYV 15 fps",
                                        "YUYV 10 fps", "YUYV 7.5 fps", "YUYV 5 fps"}));
    // Set without the user: applied when the dialog closes, by either button.
    SendDlgItemMessageA(dlg, 200, CB_SETCURSEL, find_item(dlg, 200, "352 x 288 (scaled)"), 0);
    SendDlgItemMessageA(dlg, 202, CB_SETCURSEL, find_item(dlg, 202, "YUYV 15 fps"), 0);
    w32test::click_button(dlg, IDCANCEL);
  });
  ASSERT_TRUE(capDlgVideoFormat(w));
  EXPECT_EQ(r.acted(), 1);
  BITMAPINFOHEADER h{};
  capGetVideoFormat(w, &h, sizeof h);
  EXPECT_EQ(h.biWidth, 352);
  EXPECT_EQ(h.biHeight, 288);
  // 320 x 240 is too small for 352 x 288, so the camera runs at 640 x 480 and its picture is
  // scaled down.
  EXPECT_EQ(cam->width, 640u);
  EXPECT_EQ(cam->interval.denominator, 15u);
}

TEST_F(CameraDialogTest, VideoFormatOnAnHdCameraOffersItsSizesAndFormatsAndAppliesEachClick) {
  auto cam = fakecam::make_hd_camera();
  dev_->plug("/dev/video0", cam);
  HWND w = make_capture();
  // 33 ms a frame is about 30 frames a second, the rate the dialog is expected to show.
  capPreviewRate(w, 33);
  ASSERT_TRUE(capPreview(w, TRUE));
  w32test::Responders r;
  std::vector<std::string> rates_at_720;
  r.when("#32770", "Video Format", [&](HWND dlg) {
    const std::vector<std::string> sizes = combo_items(dlg, 200);
    ASSERT_GE(sizes.size(), 2u);
    EXPECT_EQ(sizes[0], "1280 x 720");
    EXPECT_EQ(sizes[1], "1920 x 1080");
    EXPECT_EQ(sizes[2], "128 x 96 (scaled)");
    // The program's size, made from 1280 x 720 in MJPEG at the preview's 30 fps: selected.
    char text[64] = {};
    GetDlgItemTextA(dlg, 202, text, sizeof text);
    EXPECT_STREQ(text, "MJPEG 30 fps");
    // Each choice reaches the camera as it is clicked.
    ASSERT_TRUE(w32test::choose_in_combo(GetDlgItem(dlg, 200), "1280 x 720", dlg));
    EXPECT_EQ(cam->width, 1280u);
    // Read after the size was chosen, because the rates offered depend on the size.
    rates_at_720 = combo_items(dlg, 202);
    // Going to YUYV and back to MJPEG changes both format and rate, so neither check can pass on
    // the value the camera started with.
    ASSERT_TRUE(w32test::choose_in_combo(GetDlgItem(dlg, 202), "YUYV 10 fps", dlg));
    EXPECT_EQ(cam->fourcc, V4L2_PIX_FMT_YUYV);
    ASSERT_TRUE(w32test::choose_in_combo(GetDlgItem(dlg, 202), "MJPEG 15 fps", dlg));
    EXPECT_EQ(cam->fourcc, V4L2_PIX_FMT_MJPEG);
    EXPECT_EQ(cam->interval.denominator, 15u);
    // The button a program relabels "OK" is Cancel: it keeps them as well.
    w32test::click_button(dlg, IDCANCEL);
  });
  // A size the camera lacks, set before the dialog opens, so that the 1280 x 720 read back later
  // can only come from the click.
  BITMAPINFOHEADER cif{40, 352, 288, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  ASSERT_TRUE(capSetVideoFormat(w, &cif, sizeof cif));
  ASSERT_TRUE(capDlgVideoFormat(w));
  EXPECT_EQ(r.acted(), 1);
  EXPECT_EQ(rates_at_720, (std::vector<std::string>{"YUYV 10 fps", "YUYV 5 fps", "MJPEG 30 fps",
                                                    "MJPEG 15 fps"}));
  BITMAPINFOHEADER h{};
  capGetVideoFormat(w, &h, sizeof h);
  EXPECT_EQ(h.biWidth, 1280);
  EXPECT_EQ(h.biHeight, 720);
  // The choice stays with the camera: the preview's rate does not take it back.
  capPreviewRate(w, 33);
  // 33 ms would ask for 30 frames a second again; the chosen 15 must hold.
  EXPECT_EQ(cam->fourcc, V4L2_PIX_FMT_MJPEG);
  EXPECT_EQ(cam->interval.denominator, 15u);
}

TEST_F(CameraDialogTest, VideoSourceAppliesEachChangeAndFitsItsLabelsAndCameraNames) {
  auto a = webcam("A Camera With A Rather Long Name From Its Maker");
  auto b = webcam("Camera B");
  dev_->plug("/dev/video0", a);
  dev_->plug("/dev/video2", b);
  HWND w = make_capture();
  w32test::Responders r;
  r.when("#32770", "Video Source", [&](HWND dlg) {
    EXPECT_EQ(w32test::clipped_controls(dlg), std::vector<std::string>{});
    // The camera names whole in their list (its arrow button beside them).
    HWND cameras = GetDlgItem(dlg, 98);
    RECT rc{};
    GetClientRect(cameras, &rc);
    HDC dc = GetDC(cameras);
    // The text must be measured in the list's own font, not the device context's default. The old
    // font goes back before the context is released.
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(cameras, WM_GETFONT, 0, 0)));
    for (const std::string& name : combo_items(dlg, 98)) {
      SIZE ext{};
      GetTextExtentPoint32A(dc, name.c_str(), static_cast<int>(name.size()), &ext);
      // The arrow button is taken to be as wide as a vertical scroll bar, so text and button
      // together must fit the client width.
      EXPECT_LE(ext.cx + GetSystemMetrics(SM_CXVSCROLL), rc.right) << name;
    }
    SelectObject(dc, old);
    ReleaseDC(cameras, dc);
    // Turning automatic white balance off reaches the camera at once and makes the
    // temperature changeable.
    w32test::click(GetDlgItem(dlg, 101), dlg);
    EXPECT_EQ(a->auto_white, 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, 103)));
    ASSERT_TRUE(w32test::choose_in_combo(GetDlgItem(dlg, 102), "Disabled", dlg));
    EXPECT_EQ(a->power_line, 0);
    w32test::click_button(dlg, IDCANCEL);
  });
  ASSERT_TRUE(capDlgVideoSource(w));
  EXPECT_EQ(r.acted(), 1);
  // Cancel does not undo what was applied by a click.
  EXPECT_EQ(a->auto_white, 0);
  EXPECT_EQ(a->power_line, 0);
}

TEST_F(CameraDialogTest, ARealCamerasDialogsFitTheirTextsInEveryLanguage) {
  dev_->plug("/dev/video0", webcam("A Camera With A Rather Long Name From Its Maker"));
  dev_->plug("/dev/video2", fakecam::make_hd_camera());
  HWND w = make_capture();
  // Collects the clipped texts under keys such as "de Video Source", so one run reports them all
  // instead of stopping at the first.
  std::map<std::string, std::vector<std::string>> clipped;
  for (const char* tag : {"en", "zh-TW", "zh-CN", "de", "fr", "ja", "pt-BR", "pt-PT", "es-MX"}) {
    // Must come before tr(), which then gives the title in this language for the responder to
    // match.
    w32::machine::set_setting("machine", "language", tag);
    for (const char* title : {"Video Source", "Video Format"}) {
      // A new one for each dialog, so acted() counts from 0 each time.
      w32test::Responders r;
      r.when("#32770", w32::text::tr(title), [&](HWND dlg) {
        for (const std::string& c : w32test::clipped_controls(dlg))
          clipped[std::string(tag) + " " + title].push_back(c);
        w32test::click_button(dlg, IDCANCEL);
      });
      if (std::string(title) == "Video Source")
        capDlgVideoSource(w);
      else
        capDlgVideoFormat(w);
      EXPECT_EQ(r.acted(), 1) << tag << " " << title;
    }
  }
  EXPECT_TRUE(clipped.empty()) << testing::PrintToString(clipped);
}

TEST_F(CameraDialogTest, WithSeveralCamerasVideoSourceChoosesBetweenThem) {
  auto a = webcam("Camera A"), b = webcam("Camera B");
  dev_->plug("/dev/video0", a);
  // The third argument gives this camera a by-id path. That path is what the setting must hold
  // after the choice, since a /dev/videoN number can change when devices are plugged in again.
  dev_->plug("/dev/video2", b, "/dev/v4l/by-id/usb-Fake_Camera_B_0002-video-index0");
  HWND w = make_capture();
  // Preview runs before the dialog opens, so the camera is switched under a live picture.
  capPreviewRate(w, 33);
  ASSERT_TRUE(capPreview(w, TRUE));
  w32test::Responders r;
  r.when("#32770", "Video Source", [&](HWND dlg) {
    EXPECT_EQ(combo_items(dlg, 98),
              (std::vector<std::string>{"Camera A (/dev/video0)", "Camera B (/dev/video2)"}));
    EXPECT_EQ(SendDlgItemMessageA(dlg, 98, CB_GETCURSEL, 0, 0), 0);
    SendDlgItemMessageA(dlg, 98, CB_SETCURSEL, 1, 0);
    w32test::click_button(dlg, IDOK);
  });
  ASSERT_TRUE(capDlgVideoSource(w));
  EXPECT_EQ(r.acted(), 1);
  EXPECT_EQ(w32::machine::capture_device(), "/dev/v4l/by-id/usb-Fake_Camera_B_0002-video-index0");
  // Counted after the dialog has closed. From 10, the wait ends at 13, so the new camera must keep
  // delivering frames, not just start.
  const uint64_t before = b->frames;
  ASSERT_TRUE(run_until([&] { return b->frames > before + 2; }));
  CAPSTATUS st{};
  capGetStatus(w, &st, sizeof st);
  EXPECT_TRUE(st.fLiveWindow);
}

}  // namespace
