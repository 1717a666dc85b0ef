/*
 * Pictures of a snapshot viewer and of the timed-snapshot dialog on the headless desktop: the
 * viewer shows the camera's frame under its menu, the dialog its two modes.
 *
 * Set LUMORA_PNG_DIR to keep them there as stills_viewer.png and stills_timed_dialog.png.
 */
#include <cstdlib>
#include <filesystem>

#include "gdi/internal.h"
#include "shell/resource_ids.h"
#include "stills_test_support.h"
#include "video/capture_state.h"
#include "w32/display.h"
#include "w32/wm.h"
#include "w32test/responders.h"

namespace lumora_test {
namespace {

namespace fs = std::filesystem;

void keep(const fs::path& png, const char* name) {
  if (const char* dir = std::getenv("LUMORA_PNG_DIR"))
    fs::copy_file(png, fs::path(dir) / name, fs::copy_options::overwrite_existing);
}

using StillsScreenshotsTest = StillsTest;

TEST_F(StillsScreenshotsTest, AViewerShowsTheCamerasFrame) {
  StartWithCamera();
  frame()->SendMessage(WM_COMMAND, ID_SNAPSHOT, 0);
  Advance(1);
  HWND v = viewer(0)->m_hWnd;
  const fs::path png = machine_.root() / "viewer.png";
  ASSERT_TRUE(w32::display::save_window_png(v, png));
  w32::gdi::Surface s;
  ASSERT_TRUE(w32::gdi::read_png(png, s));
  POINT origin{0, 0};
  ::ClientToScreen(v, &origin);
  const RECT r = window_rect(v);
  // The first of the colour bars at the left of the picture.
  EXPECT_EQ(s.at(origin.x - r.left + 4, origin.y - r.top + 200) & 0xFFFFFF, 0xBFBFBFu);
  keep(png, "stills_viewer.png");
}

TEST_F(StillsScreenshotsTest, TheTimedSnapshotDialog) {
  StartWithCamera();
  w32test::Responders r;
  bool saved = false;
  const fs::path png = machine_.root() / "timed.png";
  r.when("#32770", "Enhance Still Image Capture Setting", [&](HWND dlg) {
    w32test::click_button(dlg, IDC_SNAP_EVERY);
    ::SetWindowTextA(::GetDlgItem(dlg, IDC_TOTAL), "5");
    w32::wm::pump();
    saved = w32::display::save_window_png(dlg, png);
    w32test::click_button(dlg, IDCANCEL);
  });
  frame()->SendMessage(WM_COMMAND, ID_ENHANCE_SNAPSHOT, 0);
  ASSERT_TRUE(saved);
  keep(png, "stills_timed_dialog.png");
}

}  // namespace
}  // namespace lumora_test
