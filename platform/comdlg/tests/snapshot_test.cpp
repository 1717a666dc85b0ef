/*
 * Pictures of both styles of the file dialog, rendered headless over a folder with files and
 * sub-folders: each must decode as a PNG of the dialog's size with real content. With
 * W32_UI_SNAPSHOTS set to a folder, the pictures are kept there for people to look at.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "w32/commdlg.h"
#include "w32/display.h"
#include "w32/kernel.h"
#include "w32/user.h"
#include "w32/wm.h"
#include "w32/machine.h"
#include "w32test/fresh_machine.h"
#include "w32test/responders.h"

namespace fs = std::filesystem;

namespace {

// A variable that is set but empty counts as not set. The folder is created on demand, so the
// caller can write to the returned path at once.
fs::path snapshot_path(const std::string& name) {
  const char* dir = std::getenv("W32_UI_SNAPSHOTS");
  // Without the variable, the test's own machine folder: gone with the test.
  fs::path d = dir && *dir ? fs::path(dir) : w32::machine::root() / "snapshots";
  fs::create_directories(d);
  return d / name;
}

// Reads the saved file back and checks its header against the window. The ASSERT lines leave only
// this function, so the caller still goes on to close its dialog.
void snapshot(HWND h, const std::string& name) {
  // Handles waiting messages first, so that pending painting is done before the picture is taken.
  w32::wm::pump();
  fs::path file = snapshot_path(name);
  ASSERT_TRUE(w32::display::save_window_png(h, file)) << name;
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  RECT r;
  GetWindowRect(h, &r);
  // A PNG starts with an 8-byte signature, then 4 bytes of length, 4 of chunk type, 4 of width and
  // 4 of height: 24 in all, which the reads below rely on.
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  // PNG stores numbers with the high byte first. The cast to unsigned char keeps bytes of 0x80 and
  // above from being sign-extended.
  auto be = [&](size_t at) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
  };
  EXPECT_EQ(be(16), static_cast<uint32_t>(r.right - r.left));
  EXPECT_EQ(be(20), static_cast<uint32_t>(r.bottom - r.top));
  // A floor that grows with the area, to catch blank pictures, which compress to very little: 400
  // by 300 pixels must give more than 200 + 600 = 800 bytes.
  EXPECT_GT(bytes.size(), 200 + static_cast<size_t>((r.right - r.left) * (r.bottom - r.top)) / 200)
      << name;
}

class FileDialogSnapshotTest : public w32test::MachineTest {
 protected:
  void SetUp() override {
    for (const char* f :
         {"C:\\App\\Live0.AVI", "C:\\App\\Live1.AVI", "C:\\App\\Holiday.AVI", "C:\\App\\readme.txt",
          "C:\\App\\Clips\\a.avi", "C:\\App\\Snapshots\\snap001.bmp"})
      machine_.write_file(f, "x");
    SetCurrentDirectoryA("C:\\");
    // The full path makes the dialog open in C:\App, although the current folder is C:\.
    std::strcpy(file_, "C:\\App\\Live2.AVI");
  }
  char file_[MAX_PATH];
};

TEST_F(FileDialogSnapshotTest, ExplorerStyle) {
  OPENFILENAMEA o{};
  o.lStructSize = sizeof o;
  o.lpstrFilter = "AVI Files (*.AVI)\0*.AVI\0All Files (*.*)\0*.*\0";
  o.nFilterIndex = 1;
  o.lpstrFile = file_;
  o.nMaxFile = sizeof file_;
  o.lpstrDefExt = "AVI";
  o.Flags = OFN_HIDEREADONLY | OFN_EXPLORER;
  w32test::Responders r;
  r.when("#32770", "Save As", [](HWND d) {
    snapshot(d, "file_dialog_explorer.png");
    // The dialog is modal, so it must be closed here or GetSaveFileNameA would never return.
    SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_FALSE(GetSaveFileNameA(&o));
  // FALSE would also come from a dialog that failed to open; the count proves that the picture was
  // really taken.
  EXPECT_EQ(r.acted(), 1);
}

TEST_F(FileDialogSnapshotTest, OldStyle) {
  OPENFILENAMEA o{};
  o.lStructSize = sizeof o;
  o.lpstrFilter = "AVI Files (*.AVI)\0*.AVI\0All Files (*.*)\0*.*\0";
  o.nFilterIndex = 1;
  o.lpstrFile = file_;
  o.nMaxFile = sizeof file_;
  // OFN_ENABLEHOOK without OFN_EXPLORER asks for the old style. The hook returns 0 to every
  // message, leaving all of them to the dialog.
  o.Flags = OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_ENABLEHOOK;
  o.lpfnHook = [](HWND, UINT, WPARAM, LPARAM) -> UINT_PTR { return 0; };
  w32test::Responders r;
  r.when("#32770", "Open", [](HWND d) {
    snapshot(d, "file_dialog_old_style.png");
    SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_FALSE(GetOpenFileNameA(&o));
  EXPECT_EQ(r.acted(), 1);
}

}  // namespace
