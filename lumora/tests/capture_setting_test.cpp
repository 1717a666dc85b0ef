/*
 * The capture settings dialog: what it shows, the time-limit switch enabling its edit, the
 * range messages with their resets when an edit loses the focus, OK giving the values back and
 * Cancel keeping the record as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "capture/capture_setting_dlg.h"
#include "capture_test_support.h"
#include "shell/resource_ids.h"
#include "w32/commctrl_updown.h"
#include "w32/user_controls.h"
#include "w32/user_dialogs.h"

namespace lumora_test {
namespace {

// Runs the capture settings dialog and compares what it shows and gives back with the frame's
// settings record. The dialog is modal, so a test prepares the record and registers a handler for
// the window titled "Capture setting" before it sends the command, which returns once the handler
// has clicked OK or Cancel. Values seen inside the handler are mostly copied to locals and checked
// afterwards, next to the message texts in boxes_.
class CaptureSettingTest : public CaptureTest {
 protected:
  void SetUp() override {
    CaptureTest::SetUp();
    Start();
  }
  static std::string text(HWND d, int id) {
    char t[64] = {};
    GetDlgItemTextA(d, id, t, sizeof t);
    return t;
  }
  // UDM_GETPOS returns the position in the low word and an error flag in the high word.
  static int spin(HWND d, int id) { return LOWORD(SendDlgItemMessageA(d, id, UDM_GETPOS, 0, 0)); }
  // Types into an edit and moves the focus away from it, as the user leaving it does.
  static void type_and_leave(HWND d, int edit, const char* typed) {
    SetFocus(GetDlgItem(d, edit));
    SetDlgItemTextA(d, edit, typed);
    // The range check runs when the edit loses the focus, so the focus must go to another control.
    SetFocus(GetDlgItem(d, IDC_CAPTURE_AUDIO));
  }
};

TEST_F(CaptureSettingTest, ValuesOutOfRangeAreToldAndResetWhenTheirEditIsLeft) {
  frame()->m_settings.nFrameRate = 15;
  frame()->m_settings.nTimeLimit = 20;
  frame()->m_settings.bCanTimeLimit = 0;
  w32test::Responders r;
  answer_boxes(r, IDOK);
  // Starts as true so that the check after the command fails if the handler never ran.
  bool seconds_enabled_at_first = true;
  std::string seconds_after_rate;
  int rate_spin_after = 0, seconds_spin_after = 0;
  r.when("#32770", "Capture setting", [&](HWND d) {
    seconds_enabled_at_first = IsWindowEnabled(GetDlgItem(d, IDC_TIME_LIMIT)) ||
                               IsWindowEnabled(GetDlgItem(d, IDC_TIME_LIMIT_SPIN));
    EXPECT_EQ(text(d, IDC_FRAME_RATE), "15");
    EXPECT_EQ(spin(d, IDC_TIME_LIMIT_SPIN), 20);
    // 0 and 40 lie on either side of 1 to 30; both bring the message and a reset to 30.
    for (const char* typed : {"0", "40"}) {
      type_and_leave(d, IDC_FRAME_RATE, typed);
      EXPECT_EQ(text(d, IDC_FRAME_RATE), "30") << typed;
    }
    rate_spin_after = spin(d, IDC_FRAME_RATE_SPIN);
    seconds_after_rate = text(d, IDC_TIME_LIMIT);

    w32test::click_button(d, IDC_ENABLE_TIME_LIMIT);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_TIME_LIMIT)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_TIME_LIMIT_SPIN)));
    // 40000 is above 32767, and the reset gives 60, not the 20 the record started with.
    type_and_leave(d, IDC_TIME_LIMIT, "40000");
    EXPECT_EQ(text(d, IDC_TIME_LIMIT), "60");
    seconds_spin_after = spin(d, IDC_TIME_LIMIT_SPIN);
    // A value inside the range is left as typed.
    type_and_leave(d, IDC_FRAME_RATE, "12");
    w32test::click_button(d, IDOK);
  });
  command(ID_CAPTURE_SETTING);
  EXPECT_FALSE(seconds_enabled_at_first);
  // Two messages come from the rates 0 and 40 and one from the 40000 seconds; the 12 adds none.
  const std::vector<std::string> want = {"This value must be within 1 and 30.",
                                         "This value must be within 1 and 30.",
                                         "This value must be within 1 and 32767."};
  EXPECT_EQ(boxes_, want);
  EXPECT_EQ(rate_spin_after, 30);
  EXPECT_EQ(seconds_after_rate, "20") << "the seconds are not touched by the rate's reset";
  EXPECT_EQ(seconds_spin_after, 60);
  EXPECT_EQ(frame()->m_settings.nFrameRate, 12);
  EXPECT_EQ(frame()->m_settings.nTimeLimit, 60);
  EXPECT_EQ(frame()->m_settings.bCanTimeLimit, 1);
}

TEST_F(CaptureSettingTest, ASpinAboutToMoveWritesItsPositionAndTheOtherFieldsBack) {
  frame()->m_settings.nTimeLimit = 20;
  frame()->m_settings.bCanTimeLimit = 1;
  w32test::Responders r;
  std::string seconds, rate;
  r.when("#32770", "Capture setting", [&](HWND d) {
    // Typed but not yet read: the spin's move writes the record's fields over it.
    SetDlgItemTextA(d, IDC_FRAME_RATE, "9");
    // The notification is sent by hand, so the spin control itself does not move. With position 20
    // and a delta of 1 the edit shows 20, the position before the step, and the typed 9 goes back
    // to the record's 30.
    NMUPDOWN n{};
    n.hdr.hwndFrom = GetDlgItem(d, IDC_TIME_LIMIT_SPIN);
    n.hdr.idFrom = IDC_TIME_LIMIT_SPIN;
    n.hdr.code = UDN_DELTAPOS;
    n.iPos = 20;
    n.iDelta = 1;
    SendMessageA(d, WM_NOTIFY, IDC_TIME_LIMIT_SPIN, reinterpret_cast<LPARAM>(&n));
    seconds = text(d, IDC_TIME_LIMIT);
    rate = text(d, IDC_FRAME_RATE);
    w32test::click_button(d, IDCANCEL);
  });
  command(ID_CAPTURE_SETTING);
  EXPECT_EQ(seconds, "20");
  EXPECT_EQ(rate, "30");
}

TEST_F(CaptureSettingTest, CancelKeepsTheRecordAsItWas) {
  const Settings before = frame()->m_settings;
  w32test::Responders r;
  r.when("#32770", "Capture setting", [&](HWND d) {
    w32test::click_button(d, IDC_CAPTURE_AUDIO);
    SetDlgItemTextA(d, IDC_FRAME_RATE, "5");
    w32test::click_button(d, IDCANCEL);
  });
  command(ID_CAPTURE_SETTING);
  // Without this the comparisons below would also pass if the dialog had never opened.
  EXPECT_EQ(r.acted(), 1);
  EXPECT_EQ(frame()->m_settings.nFrameRate, before.nFrameRate);
  EXPECT_EQ(frame()->m_settings.bCanAudio, before.bCanAudio);
}

}  // namespace
}  // namespace lumora_test
