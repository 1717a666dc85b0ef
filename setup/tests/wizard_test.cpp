/*
 * The wizard flow: platform mode and source folder at start-up, the first sheet's pages (Yes and
 * No on the licence page, Resume, Back), the destination chooser creating a folder only after
 * Yes and quitting removing it again, the title, and the restart on Finish.
 */
#include <cstring>

#include "app/main_frame.h"
#include "res/dialog_texts.h"
#include "res/register_resources.h"
#include "w32/machine.h"
#include "wizard/wizard_pages.h"
#include "setup_test_support.h"
#include "w32/clock.h"
#include "w32/prsht.h"
#include "w32/session.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

namespace {

using namespace setup_test;
using w32test::click_button;
using w32test::text_of;

// Walks through the setup wizard without a user. Handlers registered by window class and title run
// while run_frame or DoModal is blocked; they press buttons, read texts and close the windows so
// that the blocked call can return. After a button that changes the page, pump_ui lets the sheet
// settle before the next look. The flow tests use the shared fixture in both platform modes, while
// the language tests build a machine, an app and a sheet of their own.
TEST(SetupStart, PlatformModeAndSourceFolder) {
  struct Mode {
    // Laid out as GetVersion returns it: major version in the low byte, minor in the next, top bit
    // set on the Windows 9x line. 0xC0000A04 is 4.10, and alone of the four gives 0; 4.90 (0x5A is
    // 90), 4.0 and the NT-based 5.0 give 1.
    DWORD version;
    int win2000;
  } modes[] = {{0xC0000A04, 0}, {0xC0005A04, 1}, {0x08930005, 1}, {0xC0000004, 1}};
  for (const auto& m : modes) EXPECT_EQ(CSetupApp::ModeOfVersion(m.version), m.win2000);
  struct Dir {
    const char* exe;
    // What stands before the last backslash, without that backslash: a program at the root gives
    // "A:", so a file name can be joined with a backslash in both cases.
    const char* dir;
  } dirs[] = {{"A:\\SETUP.EXE", "A:"},
              {"C:\\DIST\\SETUP.EXE", "C:\\DIST"},
              {"Z:\\work\\build\\dist\\SETUP.EXE", "Z:\\work\\build\\dist"}};
  for (const auto& d : dirs) EXPECT_EQ(CSetupApp::SourceDirOf(d.exe), d.dir);
}

class WizardTest : public SetupTest {};

TEST_P(WizardTest, PagesAnswerResumeBackAndTheirButtons) {
  w32test::Responders r;
  int exits_shown = 0;
  r.when(
      "#32770", "Exit Setup",
      [&](HWND d) {
        // Counted before answering: the first box sees 1 and resumes, the second sees 2 and exits.
        ++exits_shown;
        click_button(d, exits_shown < 2 ? IDOK : IDCANCEL);  // Resume, then Exit Setup
      },
      0);
  // One handler follows the sheet through its three pages, because the window stays the same while
  // its title changes.
  r.when("#32770", "Welcome", [&](HWND sheet) {
    auto button = [&](int id) { return GetDlgItem(sheet, id); };
    w32test::pump_ui(sheet);
    HWND page = PropSheet_GetCurrentPageHwnd(sheet);
    EXPECT_NE(text_of(GetDlgItem(page, 1020)).find("Welcome to the Kestrane Skivra-USB 300 Setup"),
              std::string::npos);
    EXPECT_FALSE(IsWindowEnabled(button(ID_WIZBACK)));
    click_button(sheet, ID_WIZNEXT);
    w32test::pump_ui(sheet);
    EXPECT_EQ(text_of(sheet), "Software License Agreement");
    EXPECT_EQ(text_of(button(ID_WIZNEXT)), "Yes");
    EXPECT_EQ(text_of(button(IDCANCEL)), "No");
    // Each page is a window of its own, so the handle taken on the welcome page no longer serves
    // here.
    page = PropSheet_GetCurrentPageHwnd(sheet);
    EXPECT_NE(text_of(GetDlgItem(page, 1000)).find("Corvane Inc. (\"CORVANE\")"),
              std::string::npos);
    // "No" asks; Resume keeps the page.
    click_button(sheet, IDCANCEL);
    w32test::pump_ui(sheet);
    EXPECT_EQ(text_of(sheet), "Software License Agreement");
    click_button(sheet, ID_WIZBACK);
    w32test::pump_ui(sheet);
    // The buttons belong to the sheet and are shared by its pages, so "Yes" and "No" have to be
    // put back when the licence page is left.
    EXPECT_EQ(text_of(button(ID_WIZNEXT)), "&Next >");
    EXPECT_EQ(text_of(button(IDCANCEL)), "Cancel");
    click_button(sheet, ID_WIZNEXT);
    w32test::pump_ui(sheet);
    EXPECT_EQ(text_of(button(ID_WIZNEXT)), "Yes") << "Back to the licence shows Yes again";
    click_button(sheet, ID_WIZNEXT);
    w32test::pump_ui(sheet);
    EXPECT_EQ(text_of(sheet), "Choose Destination Location");
    EXPECT_EQ(text_of(button(ID_WIZNEXT)), "&Next >");
    click_button(sheet, IDCANCEL);  // Exit Setup
  });
  run_frame();
  EXPECT_EQ(exits_shown, 2);
  EXPECT_FALSE(exists("C:\\Skivra-USB 300")) << "nothing installed after quitting";
}

TEST_P(WizardTest, TheChooserCreatesAFolderOnlyAfterYesAndQuittingRemovesIt) {
  w32test::Responders r;
  std::vector<std::string> questions;
  int chooser = 0;
  r.when(
      "#32770", "Setup",
      [&](HWND box) {
        // Stored first, so size() is the number of this box: 1 is the question, answered No; 2 is
        // the warning, answered OK; 3 is the question again, answered Yes.
        questions.push_back(box_text(box));
        click_button(box, questions.size() == 1 ? IDNO : questions.size() == 2 ? IDOK : IDYES);
      },
      0);
  r.when(
      "#32770", "Choose Directoty",
      [&](HWND d) {
        ++chooser;
        EXPECT_EQ(text_of(GetDlgItem(d, 1088)),
                  chooser == 1 ? "C:\\Skivra-USB 300" : "C:\\New Cam");
        SetDlgItemTextA(d, 1088, "C:\\New Cam");
        click_button(d, IDOK);  // asks; "No" keeps the chooser open
        // The click has run through the nested box by now, so the chooser's state can be checked
        // at once.
        EXPECT_TRUE(IsWindow(d));
        EXPECT_FALSE(exists("C:\\New Cam")) << "nothing is created before Yes";
        SetDlgItemTextA(d, 1088, "Q:\\Nowhere");
        click_button(d, IDOK);  // an unmapped drive: the warning
        EXPECT_TRUE(IsWindow(d));
        // The field still holds the refused path and has to be filled again.
        SetDlgItemTextA(d, 1088, "C:\\New Cam");
        click_button(d, IDOK);  // Yes
      },
      0);
  r.when("#32770", "Exit Setup", [](HWND d) { click_button(d, IDCANCEL); });
  r.when("#32770", "Welcome", [&](HWND sheet) {
    click_button(sheet, ID_WIZNEXT);
    w32test::pump_ui(sheet);
    click_button(sheet, ID_WIZNEXT);
    w32test::pump_ui(sheet);
    HWND page = PropSheet_GetCurrentPageHwnd(sheet);
    // Opens the chooser, whose handler above does its work before the checks below; control 1002
    // then shows the folder it left.
    click_button(page, 1001);
    w32test::pump_ui(sheet);
    EXPECT_EQ(text_of(GetDlgItem(page, 1002)), "C:\\New Cam");
    EXPECT_TRUE(exists("C:\\New Cam"));
    click_button(sheet, IDCANCEL);
  });
  run_frame();
  // Stops the test here if a box was missing, as the lines below index the vector.
  ASSERT_EQ(questions.size(), 3u);
  EXPECT_EQ(questions[0],
            "The directory:\n\n'C:\\New Cam'\n\ndoes not exist. Do you want the directory to be "
            "created?");
  EXPECT_EQ(questions[1],
            "The specified directory:\n\n'Q:\\Nowhere'\n\nis invalid, incomplete or write "
            "protected. Please type a full path with drive letter; for example 'C:\\APPS'.");
  EXPECT_FALSE(exists("C:\\New Cam")) << "quitting removed the empty folder";
}

TEST_P(WizardTest, TheTitleCarriesTheVersionAndFinishRestarts) {
  make_distribution();
  CMainFrame* frame = new CMainFrame;
  app_.m_pMainWnd = frame;
  // The version stands between the product name and "Setup."; when it is empty, as in the second
  // title below, the blanks on both sides of it remain.
  EXPECT_STREQ(frame->m_szTitle, "Skivra-USB 300 2.1 Setup.");
  frame->KillTimer(101);
  frame->DestroyWindow();
  // Keeps app_ from pointing at the destroyed frame.
  app_.m_pMainWnd = nullptr;
  std::strcpy(app_.m_szSourceDir, "C:\\EMPTY");
  frame = new CMainFrame;
  app_.m_pMainWnd = frame;
  EXPECT_STREQ(frame->m_szTitle, "Skivra-USB 300  Setup.") << "two blanks without the INF";
  frame->KillTimer(101);
  frame->DestroyWindow();
  app_.m_pMainWnd = nullptr;

  // Finish with the restart checked asks the machine to restart.
  std::strcpy(app_.m_szSourceDir, "C:\\DISK");
  w32test::Responders r;
  r.when("#32770", "Welcome", [](HWND sheet) {
    // Three presses pass the welcome, licence and destination pages, which ends the first sheet.
    for (int i = 0; i < 3; ++i) {
      click_button(sheet, ID_WIZNEXT);
      w32test::pump_ui(sheet);
    }
  });
  r.when("#32770", "Setup Complete", [](HWND sheet) {
    w32test::pump_ui(sheet);
    // The handler leaves the restart choice as the page shows it, so the request below comes from
    // the default.
    click_button(sheet, ID_WIZFINISH);
  });
  run_frame();
  // The emulated session records the request, so the test can read it back and the host is not
  // restarted.
  auto requests = w32::session::end_requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], UINT(EWX_REBOOT));
}

INSTANTIATE_TEST_SUITE_P(Modes, WizardTest, ::testing::Values("win98", "win2000"), ModeName);

}  // namespace

namespace {

TEST(SetupLanguages, TheWizardSpeaksTheMachinesLanguage) {
  w32test::FreshMachine machine("win2000");
  w32::machine::set_setting("machine", "language", "de");
  CSetupApp app;
  RegisterSetupResources();
  app.m_bWin2000 = 1;
  std::string welcome, yes;
  w32test::Responders r;
  r.when("#32770", "Willkommen", [&](HWND sheet) {
    HWND page = PropSheet_GetCurrentPageHwnd(sheet);
    welcome = w32test::text_of(GetDlgItem(page, 1020));
    click_button(sheet, ID_WIZNEXT);
    w32test::pump_ui(sheet);
    yes = w32test::text_of(GetDlgItem(sheet, ID_WIZNEXT));
    // Cancel brings up "Setup beenden", which the next responder confirms; DoModal can then return
    // IDCANCEL.
    PropSheet_PressButton(sheet, PSBTN_CANCEL);
  });
  r.when("#32770", "Setup beenden", [](HWND d) { click_button(d, IDCANCEL); });
  CDestinationDlg d;
  CWelcomeDlg w;
  CLicenseDlg l;
  // Declared after the pages whose addresses it takes, so it is destroyed before them. The AddPage
  // calls, not the declarations, set the page order.
  CPropertySheet sheet("Skivra-USB 300");
  sheet.SetWizardMode();
  sheet.AddPage(&w);
  sheet.AddPage(&l);
  sheet.AddPage(&d);
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(welcome,
            "Willkommen beim Setup-Programm von Kestrane Skivra-USB 300. Dieses Programm "
            "installiert Kestrane Skivra-USB 300 auf Ihrem Computer.");
  EXPECT_EQ(yes, "Ja");
}

}  // namespace

namespace {

TEST(SetupLanguages, OnAJapaneseSystemTheDestinationPageNamesTheProductOnceMore) {
  w32test::FreshMachine machine("win98");
  w32::machine::set_setting("machine", "language", "ja");
  CSetupApp app;
  RegisterSetupResources();
  // The Japanese page's layout, with the English texts standing in for the translation.
  setup::res::DialogTexts japanese = setup::res::kEnglishDialogs;
  // Japanese with its default sublanguage. Just the id changes in this copy of the texts, so the
  // responders below wait for English titles although the machine's language is "ja".
  japanese.language = 0x0411;
  setup::res::RegisterDialogs(japanese);
  // Stays empty if the handler never runs, so the last check also fails when the sheet does not
  // appear.
  std::string extra;
  w32test::Responders r;
  r.when("#32770", "Choose Destination Location", [&](HWND sheet) {
    extra = w32test::text_of(GetDlgItem(PropSheet_GetCurrentPageHwnd(sheet), 1022));
    PropSheet_PressButton(sheet, PSBTN_CANCEL);
  });
  r.when("#32770", "Exit Setup", [](HWND d) { click_button(d, IDCANCEL); });
  CDestinationDlg d;
  CPropertySheet sheet("Skivra-USB 300");
  sheet.SetWizardMode();
  // As the sole page it is shown at once, without passing the welcome and licence pages.
  sheet.AddPage(&d);
  sheet.DoModal();
  EXPECT_EQ(extra, "Skivra-USB 300");
}

}  // namespace
