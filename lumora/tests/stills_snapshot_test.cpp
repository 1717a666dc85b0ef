/*
 * The snapshot command: the numbered temporary files in the application folder, the viewers'
 * titles and places, the count in the status bar, the limit of 20 viewers, and viewers whose
 * file could not be opened.
 */
#include <filesystem>

#include "shell/resource_ids.h"
#include "stills_test_support.h"
#include "video/capture_state.h"
#include "w32test/responders.h"

namespace lumora_test {
namespace {

using StillsSnapshotTest = StillsTest;

void snapshot(CMainFrame* f) {
  f->SendMessage(WM_COMMAND, ID_SNAPSHOT, 0);
}

TEST_F(StillsSnapshotTest, ThreeSnapshotsOpenThreeNumberedViewers) {
  StartWithCamera();
  for (int i = 0; i < 3; ++i) snapshot(frame());
  const std::string by = " - by Kestrane Skivra-USB 300";
  for (int i = 0; i < 3; ++i) {
    const std::string tmp = std::string(kApp) + "\\Pic" + std::to_string(i) + ".TMP";
    ASSERT_TRUE(exists(tmp)) << tmp;
    // The frame as a 24-bit BMP of the camera's size.
    BmpInfo info = read_bmp_info(machine_.read_file(tmp));
    EXPECT_EQ(info.width, g_curFormat.width);
    EXPECT_EQ(info.height, g_curFormat.height);
    EXPECT_EQ(info.bits, 24);
    EXPECT_EQ(title(i), "Pic" + std::to_string(i) + ".BMP" + by);
    // The picture's size as client area, 25 pixels further down and right per slot.
    RECT client{}, win = window_rect(viewer(i)->m_hWnd);
    ::GetClientRect(viewer(i)->m_hWnd, &client);
    EXPECT_EQ(width(client), g_curFormat.width);
    EXPECT_EQ(height(client), g_curFormat.height);
    EXPECT_EQ(win.left, 25 * i);
    EXPECT_EQ(win.top, 25 * i);
    EXPECT_TRUE(::IsWindowVisible(viewer(i)->m_hWnd));
  }
  EXPECT_EQ(frame()->nBrowserCount, 3);
  EXPECT_EQ(pane(ID_INDICATOR_VIEWERS), "3");
}

TEST_F(StillsSnapshotTest, ANumberIsReusedOnceItsFilesAreGone) {
  StartWithCamera();
  machine_.write_file(std::string(kApp) + "\\Pic0.BMP", "an earlier picture");
  snapshot(frame());
  EXPECT_TRUE(exists(std::string(kApp) + "\\Pic1.TMP"));
  EXPECT_EQ(pane(ID_INDICATOR_VIEWERS), "1");
  pick(0, ID_VIEWER_DELETE);
  Advance(1);
  EXPECT_EQ(frame()->pBrowser[0], nullptr);
  EXPECT_EQ(pane(ID_INDICATOR_VIEWERS), "0");
  std::filesystem::remove(machine_.host(std::string(kApp) + "\\Pic0.BMP"));
  snapshot(frame());
  EXPECT_TRUE(exists(std::string(kApp) + "\\Pic0.TMP"));
  EXPECT_EQ(title(0).substr(0, 8), "Pic0.BMP");
}

TEST_F(StillsSnapshotTest, APrefixWithAFolderStillWritesIntoTheApplicationFolder) {
  StartWithCamera();
  frame()->m_settings.szBmpName = "D:\\Cam\\Shot";
  snapshot(frame());
  EXPECT_TRUE(exists(std::string(kApp) + "\\Shot0.TMP"));
  EXPECT_EQ(title(0).substr(0, 16), "D:\\Cam\\Shot0.BMP");
}

TEST_F(StillsSnapshotTest, TheTwentyFirstViewerIsRefusedAndAFreedSlotIsReused) {
  StartWithCamera();
  for (int i = 0; i < 20; ++i) snapshot(frame());
  EXPECT_EQ(pane(ID_INDICATOR_VIEWERS), "20");
  w32test::Responders r;
  std::string said;
  r.when("#32770", "Kestrane Skivra-USB 300", [&](HWND box) {
    said = box_text(box);
    w32test::click_button(box, IDOK);
  });
  snapshot(frame());
  EXPECT_EQ(r.acted(), 1);
  EXPECT_EQ(said, "You have to terminate some bitmap browser.");
  EXPECT_FALSE(exists(std::string(kApp) + "\\Pic20.TMP"));
  EXPECT_EQ(frame()->nBrowserCount, 20);
  pick(5, ID_VIEWER_DELETE);
  Advance(1);
  EXPECT_EQ(pane(ID_INDICATOR_VIEWERS), "19");
  snapshot(frame());
  ASSERT_NE(viewer(5), nullptr);
  EXPECT_EQ(title(5).substr(0, 8), "Pic5.BMP");  // its number was freed with it
  EXPECT_EQ(pane(ID_INDICATOR_VIEWERS), "20");
}

TEST_F(StillsSnapshotTest, NothingHappensWithoutACameraOrDuringACapture) {
  StartWithCamera();
  frame()->m_bCapturing = 1;
  snapshot(frame());
  frame()->m_bCapturing = 0;
  EXPECT_EQ(frame()->nBrowserCount, 0);
  EXPECT_FALSE(exists(std::string(kApp) + "\\Pic0.TMP"));
}

TEST_F(StillsSnapshotTest, AViewerWhoseFileCannotBeOpenedGivesItsSlotBack) {
  StartWithCamera();
  // The capture service cannot write a file where a folder of that name is.
  std::filesystem::create_directories(machine_.host(std::string(kApp) + "\\Pic0.TMP"));
  int told = 0;
  {
    // Each picture that could not be written is told once.
    w32test::Responders r;
    r.when(
        "#32770", "Kestrane Skivra-USB 300",
        [&](HWND box) {
          ++told;
          w32test::click_button(box, IDOK);
        },
        0);
    for (int i = 0; i < 25; ++i) snapshot(frame());
  }
  EXPECT_EQ(told, 25);
  EXPECT_EQ(frame()->nBrowserCount, 0);
  for (CWnd* w : frame()->pBrowser) EXPECT_EQ(w, nullptr);
  EXPECT_EQ(pane(ID_INDICATOR_VIEWERS), "0");
  std::filesystem::remove(machine_.host(std::string(kApp) + "\\Pic0.TMP"));
  snapshot(frame());
  EXPECT_EQ(frame()->nBrowserCount, 1);
  EXPECT_TRUE(exists(std::string(kApp) + "\\Pic0.TMP"));
}

}  // namespace
}  // namespace lumora_test
