/*
 * The driver's dialogs with the test camera: each is a modal "#32770" dialog that a user (here
 * a responder) answers; OK applies what was chosen, Cancel leaves everything as it was.
 */
#include <string>

#include "avicap/driver.h"
#include "capture_fixture.h"
#include "w32/user_controls.h"
#include "w32/user_dialogs.h"
#include "w32test/responders.h"

using namespace avicap_test;

namespace {

class DialogTest : public CaptureTest {
 protected:
  BITMAPINFOHEADER format() {
    BITMAPINFOHEADER h{};
    capGetVideoFormat(cap_, &h, sizeof h);
    return h;
  }
  // The combo box entry with that text, or -1.
  static int find_item(HWND dlg, int id, const std::string& text) {
    return static_cast<int>(SendDlgItemMessageA(dlg, id, CB_FINDSTRINGEXACT,
                                                static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(text.c_str())));
  }
};

TEST_F(DialogTest, VideoFormatDialogChangesTheFormatOnOk) {
  HWND w = make_capture();
  w32test::Responders r;
  r.when("#32770", "Video Format", [](HWND dlg) {
    int size = find_item(dlg, 200, "176 x 144");
    int fmt = find_item(dlg, 201, "I420");
    ASSERT_GE(size, 0);
    ASSERT_GE(fmt, 0);
    SendDlgItemMessageA(dlg, 200, CB_SETCURSEL, size, 0);
    SendDlgItemMessageA(dlg, 201, CB_SETCURSEL, fmt, 0);
    w32test::click_button(dlg, IDOK);
  });
  EXPECT_TRUE(capDlgVideoFormat(w));
  EXPECT_EQ(r.acted(), 1);
  EXPECT_EQ(format().biWidth, 176);
  EXPECT_EQ(format().biCompression, w32::avicap::kFourccI420);

  r.when("#32770", "Video Format", [](HWND dlg) {
    SendDlgItemMessageA(dlg, 200, CB_SETCURSEL, find_item(dlg, 200, "640 x 480"), 0);
    w32test::click_button(dlg, IDCANCEL);
  });
  EXPECT_TRUE(capDlgVideoFormat(w));
  EXPECT_EQ(format().biWidth, 176);
}

TEST_F(DialogTest, VideoSourceDialogSetsTheDeviceControls) {
  HWND w = make_capture();
  w32test::Responders r;
  r.when("#32770", "Video Source", [](HWND dlg) {
    // The test camera's controls: the pattern menu, then the speed.
    SendDlgItemMessageA(dlg, 100, CB_SETCURSEL, 2, 0);
    SetDlgItemTextA(dlg, 101, "7");
    w32test::click_button(dlg, IDOK);
  });
  ASSERT_TRUE(capDlgVideoSource(w));
  EXPECT_EQ(r.acted(), 1);
  // The checkerboard now fills the picture: the top right corner is one of its squares.
  ASSERT_TRUE(capGrabFrameNoStop(w));
  ASSERT_TRUE(capFileSaveDIB(w, "C:\\check.bmp"));
  std::string bmp = machine_.read_file("C:\\check.bmp");
  ASSERT_GT(bmp.size(), 54u);
  size_t top_right = 54 + 239 * 320 * 3 + 319 * 3;
  EXPECT_TRUE(static_cast<uint8_t>(bmp[top_right]) == 0 ||
              static_cast<uint8_t>(bmp[top_right]) == 255);
  r.when("#32770", "Video Source", [](HWND dlg) {
    char speed[16] = {};
    GetDlgItemTextA(dlg, 101, speed, sizeof speed);
    EXPECT_STREQ(speed, "7");
    w32test::click_button(dlg, IDCANCEL);
  });
  EXPECT_TRUE(capDlgVideoSource(w));
}

TEST_F(DialogTest, DisplayAndCompressionDialogsRunAndNeedADriver) {
  HWND w = make_capture();
  w32test::Responders r;
  r.when("#32770", "Video Display", [](HWND dlg) { w32test::click_button(dlg, IDOK); });
  r.when("#32770", "Video Compression", [](HWND dlg) { w32test::click_button(dlg, IDCANCEL); });
  EXPECT_TRUE(capDlgVideoDisplay(w));
  EXPECT_TRUE(capDlgVideoCompression(w));
  EXPECT_EQ(r.acted(), 2);
  capDriverDisconnect(w);
  EXPECT_FALSE(capDlgVideoDisplay(w));
  EXPECT_FALSE(capDlgVideoSource(w));
  EXPECT_FALSE(capDlgVideoFormat(w));
}

}  // namespace
