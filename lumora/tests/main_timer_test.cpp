/*
 * The main frame's timers that adjust the capture driver's own dialogs: found by their titles
 * in the user's language, left with one button bearing the OK caption, watched for the driver
 * showing OK again, and given up after their poll limits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumora_test_support.h"
#include "shell/resource_ids.h"
#include "w32/machine.h"
#include "w32/user_dialogs.h"
#include "w32/wm.h"

namespace lumora_test {
namespace {

INT_PTR CALLBACK DriverDialogProc(HWND h, UINT m, WPARAM w, LPARAM) {
  if (m == WM_COMMAND && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
    DestroyWindow(h);
    return TRUE;
  }
  return m == WM_INITDIALOG;
}

class LumoraMainTimerTest : public LumoraTest {
 protected:
  // A driver's dialog: the title, OK and Cancel.
  HWND OpenDriverDialog(const std::string& title) {
    w32::dlg::Template t;
    t.caption = title;
    t.style |= WS_VISIBLE;
    t.cx = 180;
    t.cy = 80;
    t.items.push_back(w32::dlg::def_push_button("OK", IDOK, 20, 55, 50, 14));
    t.items.push_back(w32::dlg::push_button("Cancel", IDCANCEL, 100, 55, 50, 14));
    bytes_ = t.build();
    return CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes_.data()),
                                      nullptr, DriverDialogProc, 0);
  }
  void Arm(UINT_PTR timer) {
    g_nPollCount = 0;
    frame()->SetTimer(timer, 5);
  }
  static std::string text(HWND h) {
    char buf[128] = {};
    GetWindowTextA(h, buf, sizeof buf);
    return buf;
  }
  std::vector<uint8_t> bytes_;
};

// The platform's timers fire at most every 10 ms, whatever shorter period is asked for.
constexpr uint64_t kTick = 10;

TEST_F(LumoraMainTimerTest, TheSourceDialogIsLeftWithOneButtonBearingTheOkCaption) {
  Start();
  HWND dialog = OpenDriverDialog("Video Source");
  ASSERT_NE(dialog, nullptr);
  HWND ok = GetDlgItem(dialog, IDOK), cancel = GetDlgItem(dialog, IDCANCEL);
  Arm(TIMER_ADJUST_SOURCE);
  Advance(kTick);
  EXPECT_FALSE(IsWindowVisible(ok));
  EXPECT_TRUE(IsWindowVisible(cancel));
  EXPECT_EQ(text(cancel), "OK");

  // The driver shows OK again: the watch hides it once more.
  ShowWindow(ok, SW_SHOW);
  Advance(kTick);
  EXPECT_FALSE(IsWindowVisible(ok));
  EXPECT_EQ(text(cancel), "OK");
  // The one button closes the dialog through the cancel path.
  SendMessageA(cancel, BM_CLICK, 0, 0);
  w32::wm::pump();
  EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(LumoraMainTimerTest, TheFormatDialogIsFoundUnderItsTitleInTheUsersLanguageOrInEnglish) {
  struct Case {
    const char* language;
    const char* title;
    bool adjusted;
  };
  const Case cases[] = {
      {"en", "Video Format", true}, {"de", "Videoformat", true},
      {"de", "Video Format", true},  // a driver whose dialog is not translated
      {"en", "Videoformat", false}, {"en", "video format", false},  // the title must match exactly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + ": " + c.title);
    w32::machine::set_setting("machine", "language", c.language);
    Start();
    HWND dialog = OpenDriverDialog(c.title);
    ASSERT_NE(dialog, nullptr);
    Arm(TIMER_ADJUST_FORMAT);
    Advance(3 * kTick);
    EXPECT_EQ(!IsWindowVisible(GetDlgItem(dialog, IDOK)), c.adjusted);
    DestroyWindow(dialog);
    ASSERT_TRUE(CloseAndEnd());
    app_.reset();
  }
  EXPECT_EQ(AfxLoadString(IDS_TITLE_VIDEO_FORMAT_EN), "Video Format");
}

TEST_F(LumoraMainTimerTest, ASearchWithoutADialogStopsAfter19999Misses) {
  w32::machine::set_setting("machine", "capture", "none");  // keep the clock's other work small
  Start();
  for (UINT_PTR timer : {TIMER_ADJUST_SOURCE, TIMER_ADJUST_FORMAT}) {
    SCOPED_TRACE(timer);
    Arm(timer);
    Advance(kTick * 19999);
    EXPECT_EQ(g_nPollCount, 19999);
    Advance(kTick);  // the 20000th search sees the limit and does not arm again
    EXPECT_EQ(g_nPollCount, 20000);
    Advance(100 * kTick);
    EXPECT_EQ(g_nPollCount, 20000);
  }
}

TEST_F(LumoraMainTimerTest, TheWatchEndsAfter1999PollsOrWhenTheDialogCloses) {
  Start();
  HWND dialog = OpenDriverDialog("Video Source");
  Arm(TIMER_ADJUST_SOURCE);
  Advance(kTick);
  EXPECT_EQ(g_nPollCount, 0);  // found: the count starts again for the watch
  Advance(kTick * 2000);
  EXPECT_EQ(g_nPollCount, 2000);
  Advance(10 * kTick);
  EXPECT_EQ(g_nPollCount, 2000);

  // A closed dialog ends the watch at once.
  Arm(TIMER_RECHECK_SOURCE);
  DestroyWindow(dialog);
  Advance(10 * kTick);
  EXPECT_EQ(g_nPollCount, 0);
}

}  // namespace
}  // namespace lumora_test
