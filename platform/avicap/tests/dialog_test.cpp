/*
 * The driver's dialogs with the test camera: each is a modal "#32770" dialog that a user (here
 * a responder) answers; OK applies what was chosen, Cancel leaves everything as it was.
 */
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "avicap/driver.h"
#include "capture_fixture.h"
#include "w32/user_controls.h"
#include "w32/user_dialogs.h"
#include "user/internal.h"
#include "w32/machine.h"
#include "w32test/dialog_fit.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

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

TEST_F(DialogTest, VideoFormatDialogKeepsTheChosenFormatOnEitherButton) {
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

  // Chosen by the user, a size reaches the device at once; Cancel keeps it, as a capture
  // driver's own dialog does.
  int width_while_open = 0;
  r.when("#32770", "Video Format", [&](HWND dlg) {
    ASSERT_TRUE(w32test::choose_in_combo(GetDlgItem(dlg, 200), "1280 x 720", dlg));
    width_while_open = format().biWidth;
    w32test::click_button(dlg, IDCANCEL);
  });
  EXPECT_TRUE(capDlgVideoFormat(w));
  EXPECT_EQ(width_while_open, 1280);
  EXPECT_EQ(format().biWidth, 1280);
  EXPECT_EQ(format().biHeight, 720);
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

namespace {

// The driver's four dialogs in each of the platform's languages: the titles the programs look
// for, and every text whole in its control.
TEST_F(DialogTest, EveryDialogFitsItsTextsInEveryLanguage) {
  HWND w = make_capture();
  std::map<std::string, std::vector<std::string>> clipped;
  for (const char* tag : {"en", "zh-TW", "zh-CN", "de", "fr", "ja", "pt-BR", "pt-PT", "es-MX"}) {
    w32::machine::set_setting("machine", "language", tag);
    for (const char* title :
         {"Video Source", "Video Format", "Video Compression", "Video Display"}) {
      w32test::Responders r;
      bool seen = false;
      r.when("#32770", w32::text::tr(title), [&](HWND dlg) {
        seen = true;
        for (const std::string& c : w32test::clipped_controls(dlg))
          clipped[std::string(tag) + " " + title].push_back(c);
        w32test::click_button(dlg, IDCANCEL);
      });
      const std::string t = title;
      if (t == "Video Source") capDlgVideoSource(w);
      if (t == "Video Format") capDlgVideoFormat(w);
      if (t == "Video Compression") capDlgVideoCompression(w);
      if (t == "Video Display") capDlgVideoDisplay(w);
      EXPECT_TRUE(seen) << tag << " " << title;
    }
  }
  EXPECT_TRUE(clipped.empty()) << testing::PrintToString(clipped);
}

}  // namespace

namespace {

// What programs are told a dialog is titled is what the dialog shows, in every language, so
// a program that looks for the dialog by its title finds it however the platform translates.
TEST_F(DialogTest, TheTitleProgramsAreToldIsTheOneEachDialogShows) {
  HWND w = make_capture();
  const UINT messages[] = {WM_CAP_DLG_VIDEOSOURCE, WM_CAP_DLG_VIDEOFORMAT, WM_CAP_DLG_VIDEODISPLAY,
                           WM_CAP_DLG_VIDEOCOMPRESSION};
  for (const char* tag : {"en", "zh-TW", "zh-CN", "de", "fr", "ja", "pt-BR", "pt-PT", "es-MX"}) {
    w32::machine::set_setting("machine", "language", tag);
    for (UINT message : messages) {
      SCOPED_TRACE(testing::Message() << tag << " " << message);
      char title[256] = {};
      const int n = capGetDriverDialogTitleA(message, title, sizeof title);
      ASSERT_GT(n, 0);
      EXPECT_EQ(static_cast<size_t>(n), std::strlen(title));
      std::string shown;
      w32test::Responders r;
      r.when("#32770", "", [&](HWND dlg) {
        char text[256] = {};
        GetWindowTextA(dlg, text, sizeof text);
        shown = text;
        w32test::click_button(dlg, IDCANCEL);
      });
      SendMessageA(w, message, 0, 0);
      EXPECT_EQ(shown, title);
    }
  }
}

TEST_F(DialogTest, ATitleIsGivenOnlyForADialogMessageAndCutOnWholeCharacters) {
  char title[64] = "untouched";
  EXPECT_EQ(capGetDriverDialogTitleA(WM_CAP_DRIVER_CONNECT, title, sizeof title), 0);
  EXPECT_EQ(capGetDriverDialogTitleA(WM_CAP_DLG_VIDEOSOURCE, nullptr, 64), 0);
  EXPECT_EQ(capGetDriverDialogTitleA(WM_CAP_DLG_VIDEOSOURCE, title, 0), 0);
  EXPECT_STREQ(title, "untouched");

  w32::machine::set_setting("machine", "language", "en");
  ASSERT_EQ(capGetDriverDialogTitleA(WM_CAP_DLG_VIDEOSOURCE, title, 6), 5);
  EXPECT_STREQ(title, "Video");
  // "ビデオ ソース": three bytes a character, so seven bytes of room hold two of them.
  w32::machine::set_setting("machine", "language", "ja");
  ASSERT_EQ(capGetDriverDialogTitleA(WM_CAP_DLG_VIDEOSOURCE, title, 8), 6);
  EXPECT_STREQ(title, "ビデ");
}

}  // namespace
