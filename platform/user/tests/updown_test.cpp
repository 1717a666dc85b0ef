/*
 * The up-down control with its buddy edit, as the capture settings dialog uses it: the
 * notification before each step (with the position before it, cancellable), the buddy showing
 * the new position after it, ranges, acceleration while an arrow is held, alignment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "w32/commctrl.h"
#include "w32/display.h"
#include "w32/user.h"
#include "w32/wm.h"
#include "w32test/fresh_machine.h"
#include "w32test/ui_input.h"

namespace {

using w32test::text_of;

// Builds a dialog with two up-down controls and their edits, steps them with simulated clicks,
// keys and a held button, and checks positions, texts and notifications. SettingsProc turns a
// UDN_DELTAPOS into a Step in the vector that g_steps points at, reading the buddy's text at that
// moment, and takes its answer from g_cancel. SetUp resets both globals before it creates the
// dialog, so a test that refuses steps sets g_cancel in its own body. Input is followed by
// pumping, so the steps are recorded before they are checked.
struct Step {
  int pos, delta;
  std::string buddy_text;  // what the buddy showed while the parent was told
};
std::vector<Step>* g_steps = nullptr;
bool g_cancel = false;

INT_PTR CALLBACK SettingsProc(HWND dlg, UINT msg, WPARAM, LPARAM lp) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_NOTIFY) {
    auto* nm = reinterpret_cast<NMUPDOWN*>(lp);
    if (nm->hdr.code == UDN_DELTAPOS && g_steps) {
      // The sender's id picks the edit to read: 1004 works with edit 1000, and other ids fall to
      // edit 1002.
      g_steps->push_back(Step{nm->iPos, nm->iDelta,
                              text_of(GetDlgItem(dlg, nm->hdr.idFrom == 1004 ? 1000 : 1002))});
      // The return value of a dialog procedure only says that the message was handled. The real
      // answer goes through DWLP_MSGRESULT, where nonzero refuses the step, and it counts only
      // because TRUE is returned.
      SetWindowLongPtrA(dlg, DWLP_MSGRESULT, g_cancel ? 1 : 0);
      return TRUE;
    }
  }
  return FALSE;
}

class UpDownTest : public w32test::MachineTest {
 protected:
  void SetUp() override {
    g_steps = &steps_;
    g_cancel = false;
    using namespace w32::dlg;
    Template t;
    t.caption = "Capture setting";
    t.cx = 180;
    t.cy = 90;
    t.items = {
        ltext("Frame rate:", -1, 7, 9, 50, 8),
        edit_text(1000, 60, 7, 40, 14, ES_AUTOHSCROLL | ES_NUMBER),
        control("", 1004, UPDOWN_CLASSA,
                UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0, 11, 14),
        edit_text(1002, 60, 30, 50, 14, ES_AUTOHSCROLL),
        control("", 1008, UPDOWN_CLASSA, UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT, 0, 0, 11,
                14),
        def_push_button("OK", IDOK, 120, 70, 50, 14),
    };
    bytes_ = t.build();
    dlg_ = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes_.data()),
                                      nullptr, SettingsProc, 0);
    ShowWindow(dlg_, SW_SHOW);
    rate_ = GetDlgItem(dlg_, 1004);
    seconds_ = GetDlgItem(dlg_, 1008);
    // This control has no UDS_AUTOBUDDY and must be told its buddy. Buddy and range come before
    // the position, so that UDS_SETBUDDYINT can write 15 into the edit and 15 is measured against
    // the range 1 to 30.
    SendMessageA(rate_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(dlg_, 1000)), 0);
    SendMessageA(rate_, UDM_SETRANGE, 0, MAKELPARAM(30, 1));
    SendMessageA(rate_, UDM_SETPOS, 0, MAKELPARAM(15, 0));
    w32test::pump_ui(dlg_);
  }
  void TearDown() override {
    // Cleared before the dialog goes, so that nothing sent during its destruction is recorded.
    g_steps = nullptr;
    DestroyWindow(dlg_);
  }
  // The upper or lower arrow of an up-down control, in its client coordinates.
  POINT arrow(HWND ud, bool up) {
    RECT c;
    GetClientRect(ud, &c);
    // Each arrow fills half the height, and the point is the middle of that half: in a control 16
    // wide and 20 high, (8, 5) is the upper arrow and (8, 15) the lower.
    return POINT{c.right / 2, up ? c.bottom / 4 : c.bottom * 3 / 4};
  }
  void click_arrow(HWND ud, bool up) {
    POINT p = arrow(ud, up);
    w32test::click_at(ud, p.x, p.y, dlg_);
  }
  std::vector<Step> steps_;
  std::vector<uint8_t> bytes_;
  HWND dlg_ = nullptr, rate_ = nullptr, seconds_ = nullptr;
};

TEST_F(UpDownTest, NotifiesWithTheOldPositionBeforeTheBuddyShowsTheNewOne) {
  HWND edit = GetDlgItem(dlg_, 1000);
  EXPECT_EQ(text_of(edit), "15");
  click_arrow(rate_, true);
  ASSERT_EQ(steps_.size(), 1u);
  EXPECT_EQ(steps_[0].pos, 15);
  EXPECT_EQ(steps_[0].delta, 1);
  EXPECT_EQ(steps_[0].buddy_text, "15");
  EXPECT_EQ(text_of(edit), "16");
  // The position is in the low word; the high word is the error flag.
  EXPECT_EQ(LOWORD(SendMessageA(rate_, UDM_GETPOS, 0, 0)), 16);
  click_arrow(rate_, false);
  EXPECT_EQ(steps_[1].pos, 16);
  EXPECT_EQ(steps_[1].delta, -1);
  EXPECT_EQ(text_of(edit), "15");
}

TEST_F(UpDownTest, TheParentCanRefuseAStep) {
  g_cancel = true;
  click_arrow(rate_, true);
  ASSERT_EQ(steps_.size(), 1u);
  EXPECT_EQ(text_of(GetDlgItem(dlg_, 1000)), "15");
  EXPECT_EQ(LOWORD(SendMessageA(rate_, UDM_GETPOS, 0, 0)), 15);
}

TEST_F(UpDownTest, ATypedNumberIsWhereTheStepStarts) {
  HWND edit = GetDlgItem(dlg_, 1000);
  SetWindowTextA(edit, "25");
  // The control last stood at 15. It reads the edit before stepping, so the notification says 25
  // and the result is 26.
  click_arrow(rate_, true);
  EXPECT_EQ(steps_.back().pos, 25);
  EXPECT_EQ(text_of(edit), "26");
  // Not a number: the position stays and UDM_GETPOS reports the error.
  SetWindowTextA(edit, "abc");
  LRESULT r = SendMessageA(rate_, UDM_GETPOS, 0, 0);
  EXPECT_EQ(LOWORD(r), 26);
  EXPECT_NE(HIWORD(r), 0);
  // The range holds at its ends; the arrow keys in the buddy step too.
  SendMessageA(rate_, UDM_SETPOS, 0, MAKELPARAM(30, 0));
  click_arrow(rate_, true);
  EXPECT_EQ(text_of(edit), "30");
  // The key goes to the focused edit, and UDS_ARROWKEYS makes the up-down control act on it: 30
  // becomes 29.
  SetFocus(edit);
  w32test::press(VK_DOWN, dlg_);
  EXPECT_EQ(text_of(edit), "29");
}

TEST_F(UpDownTest, RangesAndTheirDefaults) {
  HWND plain = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | WS_VISIBLE, 0, 0, 16, 20, dlg_,
                               nullptr, nullptr, nullptr);
  // The platform's default range runs from 100 down to 0: the upper arrow goes down.
  EXPECT_EQ(SendMessageA(plain, UDM_GETRANGE, 0, 0), MAKELRESULT(0, 100));
  SendMessageA(plain, UDM_SETPOS, 0, MAKELPARAM(50, 0));
  POINT p = arrow(plain, true);
  w32test::click_at(plain, p.x, p.y, dlg_);
  EXPECT_EQ(LOWORD(SendMessageA(plain, UDM_GETPOS, 0, 0)), 49);
  // 70000 does not fit in 16 bits, so the 32-bit messages are needed from here on. The lower end
  // goes in wParam and the upper in lParam.
  SendMessageA(plain, UDM_SETRANGE32, static_cast<WPARAM>(-5), 70000);
  int lo = 0, hi = 0;
  SendMessageA(plain, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(lo, -5);
  EXPECT_EQ(hi, 70000);
  // Setting a position returns the one before it, still 49 from the click.
  EXPECT_EQ(SendMessageA(plain, UDM_SETPOS32, 0, 69999), 49);
  EXPECT_EQ(SendMessageA(plain, UDM_GETPOS32, 0, 0), 69999);
  SendMessageA(plain, UDM_SETPOS32, 0, 99999);  // held in the range
  EXPECT_EQ(SendMessageA(plain, UDM_GETPOS32, 0, 0), 70000);
}

TEST_F(UpDownTest, AutoBuddyAlignmentAndThousands) {
  HWND edit = GetDlgItem(dlg_, 1002);
  // Control 1008 was never told its buddy: it took edit 1002, the control just before it in the
  // template.
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(seconds_, UDM_GETBUDDY, 0, 0)), edit);
  RECT er, ur;
  GetWindowRect(edit, &er);
  GetWindowRect(seconds_, &ur);
  EXPECT_EQ(ur.left, er.right);  // beside the buddy, which made room
  EXPECT_EQ(ur.top, er.top);
  EXPECT_EQ(ur.bottom, er.bottom);
  // The edit as the template gives it: 60 + 50 = 110 and 30 + 14 = 44, in dialog units. Edit and
  // arrows together must still span that width in pixels.
  RECT want{60, 30, 110, 44};
  MapDialogRect(dlg_, &want);
  EXPECT_EQ(ur.right - er.left, want.right - want.left);
  // The range is widened first, since 1000 lies outside the default of 0 to 100.
  SendMessageA(seconds_, UDM_SETRANGE32, 1, 32767);
  SendMessageA(seconds_, UDM_SETPOS, 0, MAKELPARAM(1000, 0));
  EXPECT_EQ(text_of(edit), "1,000");  // without UDS_NOTHOUSANDS
  // The position is read back from the buddy's text, so the separator in "1,000" must be
  // understood as well.
  EXPECT_EQ(LOWORD(SendMessageA(seconds_, UDM_GETPOS, 0, 0)), 1000);
}

TEST_F(UpDownTest, HoldingAnArrowRepeatsWithTheAccelerationTable) {
  // Each pair is the seconds held and the step used from then on: 10 after two seconds, 50 after
  // five.
  UDACCEL accel[] = {{1, 1}, {2, 10}, {5, 50}};
  SendMessageA(seconds_, UDM_SETACCEL, 3, reinterpret_cast<LPARAM>(accel));
  UDACCEL back[3] = {};
  EXPECT_EQ(SendMessageA(seconds_, UDM_GETACCEL, 3, reinterpret_cast<LPARAM>(back)), 3);
  EXPECT_EQ(back[2].nInc, 50u);
  SendMessageA(seconds_, UDM_SETRANGE32, 1, 32767);
  SendMessageA(seconds_, UDM_SETPOS, 0, MAKELPARAM(60, 0));
  // Leaves only the steps of this hold, so that front() is its first one.
  steps_.clear();
  POINT p = arrow(seconds_, true);
  ClientToScreen(seconds_, &p);
  w32::display::mouse_move(p.x, p.y);
  w32::display::mouse_button(p.x, p.y, w32::display::Button::Left, true);
  w32test::pump_ui(dlg_);
  // Goes past the last table entry at five seconds, so the final steps must be 50.
  w32::wm::advance(6000);  // held six seconds
  w32::display::mouse_button(p.x, p.y, w32::display::Button::Left, false);
  w32test::pump_ui(dlg_);
  ASSERT_GT(steps_.size(), 10u);
  EXPECT_EQ(steps_.front().delta, 1);
  EXPECT_EQ(steps_.back().delta, 50);
  bool saw_ten = false;
  for (const Step& s : steps_) saw_ten = saw_ten || s.delta == 10;
  EXPECT_TRUE(saw_ten);
  // Each step starts where the one before ended.
  for (size_t i = 1; i < steps_.size(); ++i)
    EXPECT_EQ(steps_[i].pos, steps_[i - 1].pos + steps_[i - 1].delta);
  size_t after = steps_.size();
  w32::wm::advance(1000);  // released: no more steps
  EXPECT_EQ(steps_.size(), after);
}

}  // namespace
