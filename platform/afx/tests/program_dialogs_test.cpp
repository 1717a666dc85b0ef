/*
 * The test program's dialogs: data exchange with the standard prompt for a bad number, the
 * three-page wizard (its button sets, Next and Back through the pages' handlers, a cancel the
 * page refuses, relabelled buttons, the result), a Save As dialog whose type change renames
 * the file, and a failing rename reported by the framework's standard box.
 */
#include <gtest/gtest.h>

#include "program_fixture.h"
#include "w32/display.h"
#include "w32/wm.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

namespace {

using program::ProgramTest;
using w32test::click_button;
using w32test::text_of;

// The text of a message box: its static control with the most text.
std::string box_text(HWND box) {
  std::string best;
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (w32test::class_of(c) == "Static" && text_of(c).size() > best.size()) best = text_of(c);
  return best;
}

class DialogsTest : public ProgramTest {
 protected:
  void run(UINT command) {
    frame()->SendMessage(WM_COMMAND, command, 0);
    pump_app();
  }
};

TEST_F(DialogsTest, ABadNumberShowsTheStandardPromptAndKeepsTheDialogOpen) {
  w32test::Responders r;
  std::vector<std::string> prompts;
  r.when(
      "#32770", "Test Camera",
      [&](HWND box) {
        prompts.push_back(box_text(box));
        click_button(box, IDOK);
      },
      0);
  bool checked = false;
  r.when("#32770", "Capture setting", [&](HWND dlg) {
    // OnInitDialog put the members into the controls.
    EXPECT_EQ(text_of(GetDlgItem(dlg, 1000)), "30");
    EXPECT_EQ(IsDlgButtonChecked(dlg, 1010), BST_CHECKED);
    SetDlgItemTextA(dlg, 1000, "abc");
    click_button(dlg, IDOK);
    // The prompt was shown inside the click; the dialog is still there, the edit focused.
    EXPECT_TRUE(IsWindow(dlg));
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 1000));
    SetDlgItemTextA(dlg, 1000, "40");
    click_button(dlg, IDOK);
    EXPECT_TRUE(IsWindow(dlg));
    SetDlgItemTextA(dlg, 1000, "25");
    CheckDlgButton(dlg, 1010, BST_UNCHECKED);
    click_button(dlg, IDOK);
    checked = true;
  });
  run(program::kSettingsCommand);
  EXPECT_TRUE(checked);
  EXPECT_EQ(prompts, (std::vector<std::string>{"Please enter an integer.",
                                               "Please enter an integer between 1 and 30."}));
  EXPECT_EQ(log_, (std::vector<std::string>{"settings ok 25"}));
  EXPECT_EQ(frame()->m_nFrameRate, 25);

  // Cancel keeps nothing.
  w32test::Responders r2;
  r2.when("#32770", "Capture setting", [&](HWND dlg) {
    SetDlgItemTextA(dlg, 1000, "7");
    click_button(dlg, IDCANCEL);
  });
  run(program::kSettingsCommand);
  EXPECT_EQ(frame()->m_nFrameRate, 25);
  EXPECT_EQ(log_.back(), "settings cancel");
}

TEST_F(DialogsTest, TheWizardWalksItsPagesAsThePagesSay) {
  w32test::Responders r;
  int answers = 0;
  r.when(
      "#32770", "Test Camera",
      [&](HWND box) {
        ++answers;
        click_button(box, IDNO);  // "quit?" - no
      },
      0);
  bool walked = false;
  r.when("#32770", "Welcome", [&](HWND sheet) {
    auto button = [&](int id) { return GetDlgItem(sheet, id); };
    w32test::pump_ui(sheet);  // the button sets the pages post
    EXPECT_FALSE(IsWindowEnabled(button(ID_WIZBACK)));
    EXPECT_TRUE(IsWindowEnabled(button(ID_WIZNEXT)));
    EXPECT_FALSE(IsWindowVisible(button(ID_WIZFINISH)));

    click_button(sheet, ID_WIZNEXT);
    w32test::pump_ui(sheet);
    EXPECT_EQ(text_of(sheet), "Software License Agreement");
    EXPECT_TRUE(IsWindowEnabled(button(ID_WIZBACK)));  // the welcome page asked for it on leaving
    EXPECT_EQ(text_of(button(ID_WIZNEXT)), "Yes");
    EXPECT_EQ(text_of(button(IDCANCEL)), "No");
    std::string to = program::png_path("wizard_license.png");
    if (!to.empty()) {
      EXPECT_TRUE(w32::display::save_window_png(sheet, to));
    }

    // "No" is Cancel: the page asks, hears "no", and the wizard stays where it is.
    click_button(sheet, IDCANCEL);
    EXPECT_TRUE(IsWindow(sheet));
    EXPECT_EQ(text_of(sheet), "Software License Agreement");

    click_button(sheet, ID_WIZBACK);
    w32test::pump_ui(sheet);
    EXPECT_EQ(text_of(sheet), "Welcome");
    EXPECT_EQ(text_of(button(ID_WIZNEXT)), "&Next >");  // the licence page put them back
    EXPECT_EQ(text_of(button(IDCANCEL)), "Cancel");

    click_button(sheet, ID_WIZNEXT);
    click_button(sheet, ID_WIZNEXT);
    w32test::pump_ui(sheet);
    EXPECT_EQ(text_of(sheet), "Choose Destination Location");
    EXPECT_TRUE(IsWindowVisible(button(ID_WIZFINISH)));
    EXPECT_FALSE(IsWindowVisible(button(ID_WIZNEXT)));
    EXPECT_EQ(text_of(GetDlgItem(
                  reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)), 1002)),
              "C:\\Camera");
    std::string dest = program::png_path("wizard_destination.png");
    if (!dest.empty()) {
      EXPECT_TRUE(w32::display::save_window_png(sheet, dest));
    }
    click_button(sheet, ID_WIZFINISH);
    walked = true;
  });
  run(program::kWizardCommand);
  EXPECT_TRUE(walked);
  EXPECT_EQ(answers, 1);
  std::vector<std::string> want = {"welcome active",
                                   "welcome next",
                                   "welcome leaves",
                                   "license active",
                                   "license stays",
                                   "license back",
                                   "license leaves",
                                   "welcome active",
                                   "welcome next",
                                   "welcome leaves",
                                   "license active",
                                   "license next",
                                   "license leaves",
                                   "destination active",
                                   "destination finish C:\\Camera",
                                   "wizard " + std::to_string(ID_WIZFINISH)};
  EXPECT_EQ(log_, want);
}

TEST_F(DialogsTest, TheWizardEndsWithCancelWhenThePageAgrees) {
  w32test::Responders r;
  r.when("#32770", "Test Camera", [&](HWND box) { click_button(box, IDYES); });
  r.when("#32770", "Welcome", [&](HWND sheet) {
    click_button(sheet, ID_WIZNEXT);
    w32test::pump_ui(sheet);
    click_button(sheet, IDCANCEL);
  });
  run(program::kWizardCommand);
  EXPECT_EQ(frame()->m_nWizardResult, IDCANCEL);
  EXPECT_EQ(log_.back(), "wizard 2");
}

TEST_F(DialogsTest, APageMayEndTheWizardWithItsOwnResult) {
  program::g_license_ends_sheet = true;
  w32test::Responders r;
  r.when("#32770", "Welcome", [&](HWND sheet) {
    click_button(sheet, ID_WIZNEXT);
    click_button(sheet, ID_WIZNEXT);
  });
  run(program::kWizardCommand);
  EXPECT_EQ(frame()->m_nWizardResult, IDOK);
  // The sheet ended where it was: no page was left or shown after the licence page's Next.
  std::vector<std::string> want = {"welcome active", "welcome next", "welcome leaves",
                                   "license active", "license next", "wizard 1"};
  EXPECT_EQ(log_, want);
}

TEST_F(DialogsTest, ChangingTheFileTypeRenamesTheFileInTheSaveDialog) {
  machine_.write_file("C:\\Pics\\keep.txt", "x");
  w32test::Responders r;
  bool answered = false;
  r.when("#32770", "Save As", [&](HWND dlg) {
    EXPECT_EQ(text_of(GetDlgItem(dlg, edt1)), "Pic0.BMP");
    HWND types = GetDlgItem(dlg, cmb1);
    ASSERT_TRUE(types);
    SendMessageA(types, CB_SETCURSEL, 1, 0);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
    EXPECT_EQ(text_of(GetDlgItem(dlg, edt1)), "Pic0.JPG");
    SendMessageA(types, CB_SETCURSEL, 0, 0);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
    EXPECT_EQ(text_of(GetDlgItem(dlg, edt1)), "Pic0.BMP");
    SendMessageA(types, CB_SETCURSEL, 1, 0);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
    click_button(dlg, IDOK);
    answered = true;
  });
  run(program::kSaveAsCommand);
  EXPECT_TRUE(answered);
  EXPECT_EQ(log_, (std::vector<std::string>{"type 2", "type 1", "type 2",
                                            "saved C:\\Pics\\Pic0.JPG JPG 2"}));
}

// A program's own hook on the old-style dialog, as the setup program's folder chooser has.
UINT_PTR CALLBACK folder_hook(HWND dlg, UINT msg, WPARAM, LPARAM l) {
  if (msg == WM_INITDIALOG) {
    auto* ofn = reinterpret_cast<OPENFILENAMEA*>(l);
    *reinterpret_cast<HWND*>(ofn->lCustData) = dlg;
    return TRUE;
  }
  return FALSE;
}

TEST_F(DialogsTest, AProgramMayBringItsOwnHookToTheOldStyleDialog) {
  CFileDialog dlg(FALSE, nullptr, "Nodrel", OFN_HIDEREADONLY | OFN_LONGNAMES, nullptr, frame());
  HWND hooked = nullptr;
  dlg.m_ofn.Flags &= ~OFN_EXPLORER;
  dlg.m_ofn.lpfnHook = folder_hook;
  dlg.m_ofn.lCustData = reinterpret_cast<LPARAM>(&hooked);
  dlg.m_ofn.lpstrInitialDir = "C:\\";
  w32test::Responders r;
  HWND shown = nullptr;
  r.when("#32770", "Save As", [&](HWND d) {
    shown = d;
    click_button(d, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(shown);
  EXPECT_EQ(hooked, shown);        // the old style's hook is the dialog's own
  EXPECT_EQ(dlg.m_hWnd, nullptr);  // the object never took the dialog over
}

TEST_F(DialogsTest, AFailingRenameIsReportedByTheStandardBox) {
  machine_.write_file("C:\\Pics\\Pic0.TMP", "picture");
  machine_.write_file("C:\\Pics\\Pic0.BMP", "already there");
  frame()->m_strRenameFrom = "C:\\Pics\\Pic0.TMP";
  frame()->m_strRenameTo = "C:\\Pics\\Pic0.BMP";
  w32test::Responders r;
  std::string said;
  r.when("#32770", "Test Camera", [&](HWND box) {
    said = box_text(box);
    click_button(box, IDOK);
  });
  run(program::kRenameCommand);
  EXPECT_EQ(said, "Access to C:\\Pics\\Pic0.TMP was denied.");
  EXPECT_TRUE(log_.empty());  // the handler stopped at the error
  EXPECT_TRUE(IsWindow(frame()->m_hWnd));
  EXPECT_EQ(machine_.read_file("C:\\Pics\\Pic0.TMP"), "picture");

  // A file that is not there, and one that moves.
  frame()->m_strRenameFrom = "C:\\Pics\\Nothing.TMP";
  said.clear();
  w32test::Responders r2;
  r2.when("#32770", "Test Camera", [&](HWND box) {
    said = box_text(box);
    click_button(box, IDOK);
  });
  run(program::kRenameCommand);
  EXPECT_EQ(said, "C:\\Pics\\Nothing.TMP was not found.");
  frame()->m_strRenameFrom = "C:\\Pics\\Pic0.TMP";
  frame()->m_strRenameTo = "C:\\Pics\\Pic1.BMP";
  run(program::kRenameCommand);
  EXPECT_EQ(log_, (std::vector<std::string>{"renamed"}));
  EXPECT_EQ(machine_.read_file("C:\\Pics\\Pic1.BMP"), "picture");

  // Caught by the program, the error is the program's to report.
  try {
    CFile::Remove("C:\\Pics\\Nothing.TMP");
    ADD_FAILURE();
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    EXPECT_EQ(e->m_lOsError, ERROR_FILE_NOT_FOUND);
    e->Delete();
  }
  CFile::Remove("C:\\Pics\\Pic1.BMP");
  EXPECT_EQ(machine_.read_file("C:\\Pics\\Pic1.BMP"), "");
}

}  // namespace
