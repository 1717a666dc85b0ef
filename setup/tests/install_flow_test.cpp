/*
 * The whole install run and the uninstall run in one process, in both platform modes: the
 * wizard clicked through, the files in their folders, kestrane.ini, the program group, the
 * registration; then the second uninstall stage taking it away again, libraries included, a
 * file of the user's own and the folder that holds it staying.
 */
#include <fstream>

#include "w32/clock.h"

#include "copy/copy_list.h"
#include "setup_test_support.h"
#include "w32/machine.h"
#include "w32/prsht.h"
#include "w32/session.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

namespace {

namespace fs = std::filesystem;
using namespace setup_test;
using w32test::click_button;
using w32test::text_of;

class InstallFlowTest : public SetupTest {
 protected:
  // Answers the first sheet with Next, Yes, Next and the closing sheet with "later", Finish.
  void answer_install(w32test::Responders& r, std::string* destination_shown) {
    r.when("#32770", "Welcome", [=](HWND sheet) {
      w32test::pump_ui(sheet);
      click_button(sheet, ID_WIZNEXT);
      w32test::pump_ui(sheet);
      EXPECT_EQ(text_of(sheet), "Software License Agreement");
      click_button(sheet, ID_WIZNEXT);  // "Yes"
      w32test::pump_ui(sheet);
      EXPECT_EQ(text_of(sheet), "Choose Destination Location");
      HWND page = PropSheet_GetCurrentPageHwnd(sheet);
      *destination_shown = text_of(GetDlgItem(page, 1002));
      click_button(sheet, ID_WIZNEXT);
    });
    r.when("#32770", "Setup Complete", [](HWND sheet) {
      w32test::pump_ui(sheet);
      HWND page = PropSheet_GetCurrentPageHwnd(sheet);
      EXPECT_EQ(IsDlgButtonChecked(page, 1008), BST_CHECKED);
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet, IDCANCEL)));
      click_button(page, 1009);
      click_button(sheet, ID_WIZFINISH);
    });
  }
};

TEST_P(InstallFlowTest, InstallsAndUninstallsLeavingOnlyTheUsersOwnFiles) {
  make_distribution();
  const std::string dest = "C:\\Skivra-USB 300";
  std::string shown;
  {
    w32test::Responders r;
    answer_install(r, &shown);
    run_frame();
  }
  EXPECT_EQ(shown, dest);
  for (const char* f : {"UNINSTAL.EXE", "LUMORA.EXE", "LUMORA.HLP", "reelrec.dll", "audenc.dll",
                        "plexer.dll", "videnc.dll", "fifokit.dll", "grabwin.dll"})
    EXPECT_TRUE(exists(dest + "\\" + f)) << f;
  EXPECT_TRUE(exists("C:\\WINDOWS\\INF\\Other\\ROVEREP.INF"));
  EXPECT_TRUE(exists(drivers() + "\\Ktcamd.SYS"));
  // kestrane.ini in 2000 mode only.
  std::string ini = machine_.read_file("C:\\WINDOWS\\kestrane.ini");
  if (win2000())
    EXPECT_NE(ini.find("DestPath=" + dest), std::string::npos) << ini;
  else
    EXPECT_EQ(ini, "");
  // The group: three items in the machine's Start Menu.
  fs::path group = machine_.host(w32::machine::programs_menu_directory() + "\\Skivra-USB 300");
  for (const char* item : {"Uninstall Skivra-USB 300", "Skivra-USB 300", "Skivra-USB 300 HELP"})
    EXPECT_TRUE(fs::exists(group / (std::string(item) + ".desktop"))) << item;
  // The registration.
  EXPECT_EQ(
      get_sz(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\Class\\Image\\0000", "Flg"),
      "1");
  EXPECT_EQ(get_sz(HKEY_LOCAL_MACHINE, "Enum\\Root\\Image\\0000", "Driver"), "Image\\0000");
  EXPECT_TRUE(w32::session::end_requests().empty()) << "restart later was chosen";

  // The second stage of the uninstaller: hidden frame, the uninstall sheet.
  app_.m_bUninstall = 1;
  app_.m_lpCmdLine = dest.c_str();
  machine_.write_file(dest + "\\settings.txt", "the user's own file");
  {
    w32test::Responders r;
    bool removed = false;
    r.when("#32770", "Remove Programs From Your Computer", [&](HWND sheet) {
      HWND page = PropSheet_GetCurrentPageHwnd(sheet);
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet, ID_WIZNEXT)));
      for (int i = 0; i < 400 && !IsWindowVisible(GetDlgItem(page, 1014)); ++i) {
        w32test::pump_ui(sheet);
        w32::clock::advance(10);
      }
      removed = IsWindowVisible(GetDlgItem(page, 1014)) != FALSE;
      EXPECT_TRUE(IsWindowVisible(GetDlgItem(sheet, ID_WIZNEXT)));
      click_button(sheet, ID_WIZNEXT);
      w32test::pump_ui(sheet);
      EXPECT_EQ(text_of(sheet), "Uninstall Complete");
      page = PropSheet_GetCurrentPageHwnd(sheet);
      click_button(page, 1016);
      click_button(sheet, ID_WIZFINISH);
    });
    run_frame();
    EXPECT_TRUE(removed);
  }
  for (const char* f : {"UNINSTAL.EXE", "LUMORA.EXE", "LUMORA.HLP", "reelrec.dll", "audenc.dll",
                        "plexer.dll", "videnc.dll", "fifokit.dll", "grabwin.dll"})
    EXPECT_FALSE(exists(dest + "\\" + f)) << f;
  EXPECT_TRUE(exists(dest + "\\settings.txt")) << "the user's own file, and the folder with it";
  EXPECT_FALSE(exists("C:\\WINDOWS\\INF\\Other\\ROVEREP.INF"));
  EXPECT_FALSE(exists(drivers() + "\\Ktcamd.SYS"));
  EXPECT_FALSE(fs::exists(group));
  EXPECT_FALSE(has_key(HKEY_LOCAL_MACHINE, "Enum\\Root\\Image\\0000"));
  EXPECT_FALSE(has_key(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\OMSCAN"));
  EXPECT_FALSE(exists("C:\\WINDOWS\\kestrane.ini")) << "KESTRANE.INI is in the 2000 list";
}

TEST_P(InstallFlowTest, TheSessionEndingDuringTheCopyEndsTheInstallThere) {
  make_distribution();
  ::DeleteFileA("C:\\DISK\\Ktcamd.SY_");
  std::string shown;
  w32test::Responders r;
  answer_install(r, &shown);
  bool completed = false;
  r.when("#32770", "Setup Complete", [&](HWND sheet) {
    completed = true;
    click_button(sheet, ID_WIZFINISH);
  });
  // The host ends the session (a log-off, SIGTERM) while the copy waits on its message box.
  r.when("#32770", "Setup", [](HWND box) {
    ASSERT_TRUE(::ExitWindowsEx(EWX_LOGOFF, 0));
    click_button(box, IDIGNORE);
  });
  run_frame();
  const std::string dest = "C:\\Skivra-USB 300";
  EXPECT_TRUE(exists(dest + "\\UNINSTAL.EXE")) << "copied before the session ended";
  EXPECT_FALSE(exists(dest + "\\LUMORA.EXE")) << "no file after it";
  EXPECT_FALSE(completed);
  EXPECT_FALSE(
      fs::exists(machine_.host(w32::machine::programs_menu_directory() + "\\Skivra-USB 300")));
  EXPECT_FALSE(has_key(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\OMSCAN"));
}

void CALLBACK EndTheSession(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  ::ExitWindowsEx(EWX_LOGOFF, 0);
}

TEST_P(InstallFlowTest, TheSessionEndingDuringTheUninstallEndsIt) {
  machine_.write_file("C:\\Cam\\LUMORA.EXE", "program");
  ::WritePrivateProfileStringA("DestPath", "DestPath", "C:\\Cam", "kestrane.ini");
  set_sz(HKEY_LOCAL_MACHINE, "SOFTWARE\\KESTRANE\\Lumora", "x", "1");
  app_.m_bUninstall = 1;
  app_.m_lpCmdLine = "C:\\Cam";
  w32test::Responders r;
  // The host ends the session while the page removes the files (its steps start after 1.5 s
  // and let the messages run after each row).
  // Set once the page is up, the timer falls due with the page's but queued behind it.
  r.when("#32770", "Remove Programs From Your Computer", [](HWND sheet) {
    w32test::pump_ui(sheet);
    ::SetTimer(nullptr, 0, 1500, EndTheSession);
  });
  run_frame();
  EXPECT_TRUE(::w32::session::ended());
  EXPECT_TRUE(exists("C:\\Cam\\LUMORA.EXE")) << "its row comes after the first";
  EXPECT_TRUE(has_key(HKEY_LOCAL_MACHINE, "SOFTWARE\\KESTRANE\\Lumora")) << "nothing after it";
}

TEST_P(InstallFlowTest, AnUninstallRunNeverShowsTheMainFrame) {
  app_.m_bUninstall = 1;
  app_.m_lpCmdLine = "C:\\Nothing";
  w32test::Responders r;
  bool answered = false;
  r.when("#32770", "Remove Programs From Your Computer", [&](HWND sheet) {
    answered = true;
    EXPECT_FALSE(IsWindowVisible(app_.m_pMainWnd->m_hWnd));
    // The page has no Cancel button; the sheet ends when told to.
    PropSheet_PressButton(sheet, PSBTN_CANCEL);
  });
  run_frame();
  EXPECT_TRUE(answered) << "the uninstall sheet ran";
  EXPECT_FALSE(frame_ever_shown());
}

INSTANTIATE_TEST_SUITE_P(Modes, InstallFlowTest, ::testing::Values("win98", "win2000"), ModeName);

}  // namespace
