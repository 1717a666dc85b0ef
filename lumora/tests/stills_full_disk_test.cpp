/*
 * Still pictures on a real full disk (a small tmpfs mounted under the machine): a snapshot
 * that cannot be written, a series whose folder fills after its first picture, and a JPEG
 * series whose conversion finds no room. Each failure is told once and leaves no file under
 * a name the user keeps but the pictures that were taken.
 */
#include <algorithm>
#include <filesystem>
#include <vector>

#include "shell/resource_ids.h"
#include "stills_test_support.h"
#include "w32/wm.h"
#include "w32test/responders.h"
#include "w32test/small_disk.h"

namespace lumora_test {
namespace {

namespace fs = std::filesystem;

constexpr char kTitle[] = "Enhance Still Image Capture Setting";
// One 352 x 288 snapshot as a 24-bit BMP, in the disk's pages of 4 KB.
constexpr uint64_t kPicturePages = (352 * 288 * 3 + 54 + 4095) / 4096;

class StillsFullDiskTest : public StillsTest {
 protected:
  // Every message box of any caption: its text is kept and it is answered with OK.
  void collect_boxes(w32test::Responders& r) {
    r.when(
        "#32770", "",
        [this](HWND box) {
          if (box == dlg_) return;
          boxes_.push_back(box_text(box));
          w32test::click_button(box, IDOK);
        },
        0);
  }
  static void advance(uint64_t ms) {
    w32::wm::advance(ms);
    w32::wm::pump();
  }
  // A series of the given total every 10 s into the folder, the dialog kept open for
  // `run_ms`.
  void series(const std::string& folder, int total, const char* format, uint64_t run_ms) {
    w32test::Responders r;
    r.when("#32770", kTitle, [&](HWND dlg) {
      dlg_ = dlg;
      w32test::click_button(dlg, IDC_SNAP_EVERY);
      ::SetDlgItemTextA(dlg, IDC_TOTAL, std::to_string(total).c_str());
      ::SetDlgItemTextA(dlg, IDC_INTERVAL, "10");
      ::SetDlgItemTextA(dlg, IDC_FOLDER, folder.c_str());
      ::SetDlgItemTextA(dlg, IDC_FORMAT, format);
      w32test::click_button(dlg, IDC_START_SERIES);
      advance(run_ms);
      stop_enabled_ = ::IsWindowEnabled(::GetDlgItem(dlg, IDC_STOP_SERIES)) != 0;
      w32test::click_button(dlg, IDCANCEL);
    });
    collect_boxes(r);
    frame()->SendMessage(WM_COMMAND, ID_ENHANCE_SNAPSHOT, 0);
  }
  std::vector<std::string> names_in(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(machine_.host(folder)))
      if (e.path().filename() != w32test::SmallDisk::kFillerName)
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  HWND dlg_ = nullptr;
  bool stop_enabled_ = true;
  std::vector<std::string> boxes_;
};

TEST_F(StillsFullDiskTest, ASnapshotWithoutRoomSaysSoAndOpensNoViewer) {
  w32test::SmallDisk disk(machine_.host(kApp), 4 << 20);
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  StartWithCamera();
  ASSERT_TRUE(disk.fill(100 * 1024));
  {
    w32test::Responders r;
    collect_boxes(r);
    frame()->SendMessage(WM_COMMAND, ID_SNAPSHOT, 0);
    w32::wm::pump();
  }
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("could not be written"), std::string::npos) << boxes_[0];
  EXPECT_NE(boxes_[0].find("C:\\Lumora\\Pic0.TMP"), std::string::npos) << boxes_[0];
  EXPECT_EQ(frame()->nBrowserCount, 0);
  EXPECT_EQ(pane(ID_INDICATOR_VIEWERS), "0");
  EXPECT_EQ(names_in(kApp), std::vector<std::string>{});

  // With room again the next snapshot is number 0 and opens its viewer.
  disk.empty();
  frame()->SendMessage(WM_COMMAND, ID_SNAPSHOT, 0);
  EXPECT_EQ(frame()->nBrowserCount, 1);
  EXPECT_TRUE(exists("C:\\Lumora\\Pic0.TMP"));
}

TEST_F(StillsFullDiskTest, ASeriesOnADiskThatFillsStopsWithOneMessage) {
  fs::create_directories(machine_.host("C:\\Shots"));
  // Room for one picture and a half.
  w32test::SmallDisk disk(machine_.host("C:\\Shots"), (kPicturePages * 3 / 2) * 4096);
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  StartWithCamera();
  series("C:\\Shots", 3, "*.BMP", 20 + 2 * 10000 + 4000 + 30000);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("could not be written"), std::string::npos) << boxes_[0];
  EXPECT_NE(boxes_[0].find("C:\\Shots\\snap002"), std::string::npos) << boxes_[0];
  EXPECT_NE(boxes_[0].find("series has stopped"), std::string::npos) << boxes_[0];
  EXPECT_FALSE(stop_enabled_);
  EXPECT_EQ(frame()->m_bSeriesRunning, 0);
  EXPECT_EQ(names_in("C:\\Shots"), std::vector<std::string>{"snap001.bmp"});
  EXPECT_EQ(frame()->nBrowserCount, 0);
}

TEST_F(StillsFullDiskTest, AJpegThatFindsNoRoomKeepsThePictureAsBmp) {
  fs::create_directories(machine_.host("C:\\Jpegs"));
  // Room for the grabbed frame and one page more: never for its JPEG beside it.
  w32test::SmallDisk disk(machine_.host("C:\\Jpegs"), (kPicturePages + 1) * 4096);
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  StartWithCamera();
  series("C:\\Jpegs", 2, "*.JPG", 20 + 4000);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("disk space"), std::string::npos) << boxes_[0];
  // No frame file without an extension and no cut JPEG: the picture is the BMP.
  EXPECT_EQ(names_in("C:\\Jpegs"), std::vector<std::string>{"snap001.bmp"});
  BmpInfo info = read_bmp_info(machine_.read_file("C:\\Jpegs\\snap001.bmp"));
  EXPECT_EQ(info.width, 352);
  EXPECT_EQ(info.bits, 24);
}

}  // namespace
}  // namespace lumora_test
