/*
 * Headless pictures of every page and dialog of the installer, as a person sees them: kept in
 * the folder $SETUP_PNG_DIR names (docs/screenshots holds the ones of the repository); without
 * it the walk still runs and checks that each picture could be taken.
 */
#include <cstdlib>

#include "copy/copy_list.h"
#include "setup_test_support.h"
#include "w32/clock.h"
#include "w32/display.h"
#include "w32/prsht.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

namespace {

namespace fs = std::filesystem;
using namespace setup_test;
using w32test::click_button;

class ScreenshotTest : public SetupTest {
 protected:
  void shot(HWND w, const std::string& name) {
    w32test::pump_ui();
    const char* dir = std::getenv("SETUP_PNG_DIR");
    fs::path to = dir && *dir ? fs::path(dir) / name : machine_.root() / name;
    EXPECT_TRUE(w32::display::save_window_png(w, to)) << name;
    ++shots_;
  }
  int shots_ = 0;
};

TEST_P(ScreenshotTest, EveryPageOfTheInstallerAndTheUninstaller) {
  make_distribution();
  ::DeleteFileA("C:\\DISK\\audenc.dl_");   // a message box while copying
  ::DeleteFileA("C:\\DISK\\fifokit.dl_");  // and the next-disk prompt
  w32test::Responders r;
  r.when("#32770", "Welcome", [&](HWND sheet) {
    shot(sheet, "setup_welcome.png");
    click_button(sheet, ID_WIZNEXT);
    shot(sheet, "setup_license.png");
    click_button(sheet, ID_WIZNEXT);
    shot(sheet, "setup_destination.png");
    click_button(PropSheet_GetCurrentPageHwnd(sheet), 1001);
    click_button(sheet, IDCANCEL);  // the exit confirmation; Resume
    click_button(sheet, ID_WIZNEXT);
  });
  r.when("#32770", "Choose Directoty", [&](HWND d) {
    shot(d, "setup_choose_directory.png");
    click_button(d, IDCANCEL);
  });
  r.when("#32770", "Exit Setup", [&](HWND d) {
    shot(d, "setup_exit.png");
    click_button(d, IDOK);
  });
  r.when("#32770", "Setup", [&](HWND box) {
    // The copy dialog is behind the box, part way through.
    HWND copy = GetWindow(box, GW_OWNER);
    for (HWND w = GetTopWindow(nullptr); w && !copy; w = GetWindow(w, GW_HWNDNEXT))
      if (w32test::text_of(w).empty() && IsWindowVisible(w) && GetDlgItem(w, 1007)) copy = w;
    if (copy) shot(copy, "setup_copy.png");
    shot(box, "setup_cannot_read.png");
    click_button(box, IDIGNORE);
  });
  r.when("#32770", "Setup Needs The Next Disk", [&](HWND d) {
    shot(d, "setup_next_disk.png");
    SetDlgItemTextA(d, 1012, "C:\\DISK");
    click_button(d, IDCANCEL);
  });
  r.when(
      "#32770", "Exit Setup", [&](HWND d) { click_button(d, IDCANCEL); }, 0);
  run_frame();

  // The closing sheet and the uninstaller, on a finished install.
  make_distribution();
  w32test::Responders r2;
  r2.when("#32770", "Welcome", [](HWND sheet) {
    for (int i = 0; i < 3; ++i) click_button(sheet, ID_WIZNEXT), w32test::pump_ui(sheet);
  });
  r2.when("#32770", "Setup Complete", [&](HWND sheet) {
    shot(sheet, "setup_complete.png");
    click_button(PropSheet_GetCurrentPageHwnd(sheet), 1009);
    click_button(sheet, ID_WIZFINISH);
  });
  run_frame();
  app_.m_bUninstall = 1;
  app_.m_lpCmdLine = "C:\\Skivra-USB 300";
  w32test::Responders r3;
  r3.when("#32770", "Remove Programs From Your Computer", [&](HWND sheet) {
    HWND page = PropSheet_GetCurrentPageHwnd(sheet);
    for (int i = 0; i < 400 && !IsWindowVisible(GetDlgItem(page, 1014)); ++i) {
      w32test::pump_ui(sheet);
      w32::clock::advance(10);
    }
    shot(sheet, "setup_uninstall.png");
    click_button(sheet, ID_WIZNEXT);
    shot(sheet, "setup_uninstall_complete.png");
    click_button(PropSheet_GetCurrentPageHwnd(sheet), 1016);
    click_button(sheet, ID_WIZFINISH);
  });
  run_frame();
  EXPECT_EQ(shots_, 11);
}

INSTANTIATE_TEST_SUITE_P(English, ScreenshotTest, ::testing::Values("win2000"), ModeName);

}  // namespace
