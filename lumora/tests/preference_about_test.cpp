/*
 * The preference dialog (the two name prefixes, cut at their first "." when an edit is left,
 * kept over a restart within the stored length) and the About dialog.
 */
#include "lumora_test_support.h"
#include "shell/resource_ids.h"
#include "stills_test_support.h"
#include "w32/machine.h"
#include "w32test/responders.h"

namespace lumora_test {
namespace {

using PreferenceAboutTest = LumoraTest;

// Types into an edit and leaves it for the next one, as the user does with Tab.
void type_and_leave(HWND dlg, int id, int next, const std::string& text) {
  ::SetFocus(::GetDlgItem(dlg, id));
  ::SetWindowTextA(::GetDlgItem(dlg, id), text.c_str());
  ::SetFocus(::GetDlgItem(dlg, next));
}

// The responder works inside the open dialog and records texts at four moments: both edits as
// opened, then each edit after the focus has left it. The checks after SendMessage need the dialog
// to have come and gone by then.
TEST_F(PreferenceAboutTest, ANameTypedWithAnExtensionBecomesAPrefix) {
  Start();
  w32test::Responders r;
  std::vector<std::string> shown;
  // "#32770" is the window class of standard dialogs. The handler has to be registered before the
  // command is sent, as nothing else would answer the dialog.
  r.when("#32770", "Preference", [&](HWND dlg) {
    shown.push_back(text_of(::GetDlgItem(dlg, IDC_AVI_NAME)));
    shown.push_back(text_of(::GetDlgItem(dlg, IDC_BMP_NAME)));
    type_and_leave(dlg, IDC_AVI_NAME, IDC_BMP_NAME, "Holiday.avi");
    shown.push_back(text_of(::GetDlgItem(dlg, IDC_AVI_NAME)));
    // Two dots tell the first from the last: a cut at the last one would leave "a.b", not "a".
    type_and_leave(dlg, IDC_BMP_NAME, IDC_AVI_NAME, "a.b.c");
    shown.push_back(text_of(::GetDlgItem(dlg, IDC_BMP_NAME)));
    w32test::click_button(dlg, IDOK);
  });
  frame()->SendMessage(WM_COMMAND, ID_PREFERENCE, 0);
  // In the order of the pushes: the two defaults, then the two cut names. A handler that never ran
  // would leave the vector empty and fail here too.
  EXPECT_EQ(shown, (std::vector<std::string>{"Live", "Pic", "Holiday", "a"}));
  EXPECT_EQ(frame()->m_settings.szAviName, "Holiday");
  EXPECT_EQ(frame()->m_settings.szBmpName, "a");
}

TEST_F(PreferenceAboutTest, CancelChangesNothingAndAnEmptyPrefixIsAccepted) {
  Start();
  {
    // The block destroys the first Responders before a second is made for the same class and
    // title, so the Cancel handler and the OK handler never exist together.
    w32test::Responders r;
    r.when("#32770", "Preference", [&](HWND dlg) {
      ::SetWindowTextA(::GetDlgItem(dlg, IDC_AVI_NAME), "Other");
      w32test::click_button(dlg, IDCANCEL);
    });
    frame()->SendMessage(WM_COMMAND, ID_PREFERENCE, 0);
  }
  EXPECT_EQ(frame()->m_settings.szAviName, "Live");
  w32test::Responders r;
  r.when("#32770", "Preference", [&](HWND dlg) {
    ::SetWindowTextA(::GetDlgItem(dlg, IDC_BMP_NAME), "");
    w32test::click_button(dlg, IDOK);
  });
  frame()->SendMessage(WM_COMMAND, ID_PREFERENCE, 0);
  // An empty prefix is kept as typed and does not fall back to "Pic".
  EXPECT_EQ(frame()->m_settings.szBmpName, "");
}

TEST_F(PreferenceAboutTest, APrefixLongerThanTheStoredLengthFallsBackAtTheNextStart) {
  Start();
  // The pair sits on both sides of the limit: 63 characters and a terminating zero make 64 bytes,
  // 64 characters no longer fit with theirs. Neither holds a dot, so the cut cannot shorten them.
  const std::string fits(63, 'f'), too_long(64, 'x');
  w32test::Responders r;
  r.when("#32770", "Preference", [&](HWND dlg) {
    ::SetWindowTextA(::GetDlgItem(dlg, IDC_AVI_NAME), fits.c_str());
    ::SetWindowTextA(::GetDlgItem(dlg, IDC_BMP_NAME), too_long.c_str());
    w32test::click_button(dlg, IDOK);
  });
  frame()->SendMessage(WM_COMMAND, ID_PREFERENCE, 0);
  EXPECT_EQ(frame()->m_settings.szBmpName, too_long);  // accepted here
  // The end of the program writes the settings, so it has to finish, and the old application
  // object has to go, before the second Start can load what was stored.
  ASSERT_TRUE(CloseAndEnd());
  app_.reset();
  Start();
  EXPECT_EQ(frame()->m_settings.szAviName, fits);
  EXPECT_EQ(frame()->m_settings.szBmpName, "Pic");
}

TEST_F(PreferenceAboutTest, OkRefusesANameOfMoreThan256Characters) {
  Start();
  w32test::Responders r;
  int refused = 0;
  r.when("#32770", "Preference", [&](HWND dlg) {
    ::SetWindowTextA(::GetDlgItem(dlg, IDC_AVI_NAME), std::string(257, 'n').c_str());
    w32test::click_button(dlg, IDOK);
    // Still visible after OK means the click was refused. The dialog then needs the Cancel below
    // to end, or the command would not return.
    refused = ::IsWindowVisible(dlg) ? 1 : 0;
    w32test::click_button(dlg, IDCANCEL);
  });
  // A second handler for a box under another title. Should it open while the first handler is
  // still inside its click on OK, that click waits until the box is answered.
  r.when("#32770", "Kestrane USB Tavro", [](HWND box) { w32test::click_button(box, IDOK); });
  frame()->SendMessage(WM_COMMAND, ID_PREFERENCE, 0);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(frame()->m_settings.szAviName, "Live");
}

TEST_F(PreferenceAboutTest, AboutShowsTheProductAndTheVersion) {
  Start();
  w32test::Responders r;
  std::string caption, version;
  r.when("#32770", "About Kestrane Skivra-USB 300", [&](HWND dlg) {
    caption = text_of(::GetDlgItem(dlg, IDC_ABOUT_CAPTION));
    version = text_of(::GetDlgItem(dlg, IDC_ABOUT_VERSION));
    w32test::click_button(dlg, IDOK);
  });
  frame()->SendMessage(WM_COMMAND, ID_ABOUT, 0);
  // Without this count a dialog under another title would show up merely as two empty strings
  // below.
  EXPECT_EQ(r.acted(), 1);
  EXPECT_EQ(caption, "Kestrane Skivra-USB 300");
  EXPECT_EQ(version, "1.5");
}

TEST_F(PreferenceAboutTest, TheDialogsSpeakGermanOnAGermanMachine) {
  // Set before Start, so that the program already comes up on a German machine.
  w32::machine::set_setting("machine", "language", "de");
  Start();
  w32test::Responders r;
  std::string label;
  r.when("#32770", "Einstellungen", [&](HWND dlg) { w32test::click_button(dlg, IDCANCEL); });
  // This title begins with the whole of the other one. The label is filled by this handler alone,
  // so the check on it shows that the snapshot dialog did not go to the first handler.
  r.when("#32770", "Einstellungen für Standbildaufnahmen", [&](HWND dlg) {
    label = text_of(::GetDlgItem(dlg, IDC_SNAP_EVERY));
    w32test::click_button(dlg, IDCANCEL);
  });
  frame()->SendMessage(WM_COMMAND, ID_PREFERENCE, 0);
  frame()->SendMessage(WM_COMMAND, ID_ENHANCE_SNAPSHOT, 0);
  EXPECT_EQ(r.acted(), 2);
  EXPECT_EQ(label, "Fortlaufend ein Bild alle");
}

}  // namespace
}  // namespace lumora_test
