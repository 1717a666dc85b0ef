/*
 * The copy engine: every record with the bar at 100 percent, Retry after a sharing violation,
 * "Cannot read source file" versus the next-disk prompt, "DO NOT COPY", a drive's root as the
 * source folder, and the failures the user now hears about.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "copy/copy_dlg.h"
#include "copy/copy_list.h"
#include "copy/install_result.h"
#include "setup_test_support.h"
#include "w32/machine.h"
#include "w32/winver.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

namespace {

namespace fs = std::filesystem;
using namespace setup_test;
using w32test::click_button;

// The tests run in both modes. The dialog stays alive after DoModal so that a test can read its
// byte count and percentage.
class CopyTest : public SetupTest {
 protected:
  // Runs the copy modally, so responders for the expected windows must be registered before the
  // call.
  INT_PTR run_copy(const std::string& dest = "C:\\Cam") {
    ::CreateDirectoryA(dest.c_str(), nullptr);
    dlg_ = std::make_unique<CCopyDlg>(dest);
    return dlg_->DoModal();
  }
  std::unique_ptr<CCopyDlg> dlg_;
};

// Any window a test did not expect fails it.
void refuse_boxes(w32test::Responders& r, std::vector<std::string>& seen) {
  r.when(
      "#32770", "Setup",
      [&](HWND box) {
        seen.push_back(box_text(box));
        // Ignore lets the copy go on instead of hanging on the box; the test then compares the
        // collected texts with what it expects.
        click_button(box, IDIGNORE);
      },
      0);
}

TEST_P(CopyTest, AllRecordsFillTheBarWithoutAnyOtherDialog) {
  make_distribution();
  w32test::Responders r;
  std::vector<std::string> boxes;
  refuse_boxes(r, boxes);
  EXPECT_EQ(run_copy(), IDOK);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(dlg_->m_nCopiedBytes, setup::kTotalSourceBytes);
  EXPECT_EQ(dlg_->m_nPercent, 100);
  EXPECT_TRUE(exists("C:\\Cam\\grabwin.dll"));
  // 4294967295 * 100 / 1352000 is 317675; a product wrapped to 32 bits would give 3176.
  EXPECT_EQ(setup::CopyPercent(0xFFFFFFFFu), 317675) << "no 32-bit overflow";
  EXPECT_EQ(setup::CopyPercent(1352000u / 2), 50);
}

TEST_P(CopyTest, RetryAfterASharingViolationMovesOn) {
  make_distribution();
  // The target is a running program.
  fs::path target = machine_.host("C:\\Cam\\LUMORA.EXE");
  fs::create_directories(target.parent_path());
  fs::copy_file("/bin/sleep", target);
  pid_t pid = 0;
  std::string path = target.string();
  char* argv[] = {path.data(), const_cast<char*>("30"), nullptr};
  ASSERT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);
  // posix_spawn may return before the new program is in place. Until /proc shows the target as the
  // running file, the copy might not find it in use; the wait gives up after 2000 sleeps of a
  // millisecond.
  for (int i = 0; i < 2000 && fs::read_symlink("/proc/" + std::to_string(pid) + "/exe") != target;
       ++i)
    usleep(1000);
  w32test::Responders r;
  std::vector<std::string> boxes;
  r.when(
      "#32770", "Setup",
      [&](HWND box) {
        boxes.push_back(box_text(box));
        kill(pid, SIGKILL);
        // Reaping the child makes sure it has ended and let go of its file before Retry is
        // pressed.
        waitpid(pid, nullptr, 0);
        click_button(box, IDRETRY);
      },
      0);
  EXPECT_EQ(run_copy(), IDOK);
  const std::string expected = win2000() ? "File C:\\Cam\\LUMORA.EXE sharing violation."
                                         : "File C:\\Cam\\LUMORA.EXE in use.";
  // A single box means that the first Retry was enough.
  EXPECT_EQ(boxes, std::vector<std::string>{expected});
  // These bytes come from the distribution file; the copied sleep program would start with an ELF
  // header.
  EXPECT_EQ(machine_.read_file("C:\\Cam\\LUMORA.EXE").substr(0, 3), "DDD");
  EXPECT_EQ(dlg_->m_nPercent, 100);
}

TEST_P(CopyTest, AMissingSourceAsksForTheNextDiskOnlyForTheSecondToLastRecord) {
  make_distribution();
  ::DeleteFileA("C:\\DISK\\audenc.dl_");   // record 6
  ::DeleteFileA("C:\\DISK\\fifokit.dl_");  // record 9: the second-to-last
  // Disk 2 holds the deleted file and another version of the last one. grabwin.dl_ was not deleted
  // from C:\DISK, so its text shows which folder was used.
  machine_.write_file("C:\\DISK2\\fifokit.dl_", "fifokit from disk 2");
  machine_.write_file("C:\\DISK2\\grabwin.dl_", "grabwin from disk 2");
  w32test::Responders r;
  std::vector<std::string> boxes;
  refuse_boxes(r, boxes);
  std::string default_path;
  r.when("#32770", "Setup Needs The Next Disk", [&](HWND d) {
    EXPECT_EQ(w32test::text_of(GetDlgItem(d, 1011)), "Disk 2.");
    default_path = w32test::text_of(GetDlgItem(d, 1012));
    SetDlgItemTextA(d, 1012, "C:\\DISK2");
    click_button(d, IDOK);
  });
  EXPECT_EQ(run_copy(), IDOK);
  // Record 6 gets the plain message and is left out after Ignore; record 9 raises no such box
  // because the prompt supplies its file.
  EXPECT_EQ(boxes, std::vector<std::string>{"Cannot read source file C:\\DISK\\audenc.dl_."});
  EXPECT_EQ(default_path, "C:\\DISK") << "temp.ini holds the folder it was shown for";
  EXPECT_EQ(machine_.read_file("C:\\Cam\\fifokit.dll"), "fifokit from disk 2");
  EXPECT_EQ(machine_.read_file("C:\\Cam\\grabwin.dll"), "grabwin from disk 2")
      << "the last record comes from the new folder too";
  EXPECT_FALSE(exists("C:\\Cam\\audenc.dll"));
}

TEST_P(CopyTest, ExitSetupAtTheDiskPromptAbortsAfterTheRemainingRecords) {
  make_distribution();
  ::DeleteFileA("C:\\DISK\\fifokit.dl_");
  w32test::Responders r;
  r.when("#32770", "Setup Needs The Next Disk", [](HWND d) { click_button(d, IDCANCEL); });
  // IDCANCEL in this second dialog is the answer that confirms leaving.
  r.when("#32770", "Exit Setup", [](HWND d) { click_button(d, IDCANCEL); });
  // The cancel shows in the result, yet the last record is still copied.
  EXPECT_EQ(run_copy(), IDCANCEL);
  EXPECT_TRUE(exists("C:\\Cam\\grabwin.dll")) << "the loop went on";
}

TEST_P(CopyTest, DoNotCopyRecordsNeitherCopyNorMoveTheBar) {
  // Each file is half of the 1352000 byte total, so two copies of A make 100 percent; counting B
  // as well would make 150.
  machine_.write_file("C:\\DISK\\A.TXT", std::string(676000, 'a'));
  machine_.write_file("C:\\DISK\\B.TXT", std::string(676000, 'b'));
  setup::SetCopyList({{"A.TXT", "A.TXT", 5, "", 1},
                      {"B.TXT", "B.TXT", 5, setup::kDoNotCopy, 1},
                      {"A.TXT", "C.TXT", 99, "", 0}});  // an unknown code keeps the folder
  EXPECT_EQ(run_copy(), IDOK);
  EXPECT_TRUE(exists("C:\\Cam\\A.TXT"));
  EXPECT_FALSE(exists("C:\\Cam\\B.TXT"));
  EXPECT_TRUE(exists("C:\\Cam\\C.TXT"));
  EXPECT_EQ(dlg_->m_nPercent, 100);  // two records of A: 1352000 bytes
}

TEST_P(CopyTest, ADrivesRootIsASourceFolder) {
  w32::machine::set_setting("drives", "A", "floppy");
  // Drive A: is mapped to this host folder, which must exist before the copy reads from it.
  fs::create_directories(machine_.root() / "floppy");
  std::ofstream(machine_.root() / "floppy" / "LUMORA.EX_") << "from the floppy";
  std::strcpy(app_.m_szSourceDir, CSetupApp::SourceDirOf("A:\\SETUP.EXE").c_str());
  // The root loses its backslash here, and the copy must still find A:\LUMORA.EX_.
  EXPECT_STREQ(app_.m_szSourceDir, "A:");
  setup::SetCopyList({{"LUMORA.EX_", "LUMORA.EXE", 5, "", 1}});
  EXPECT_EQ(run_copy(), IDOK);
  EXPECT_EQ(machine_.read_file("C:\\Cam\\LUMORA.EXE"), "from the floppy");
}

TEST_P(CopyTest, TargetsThatCannotBeWrittenAreReported) {
  machine_.write_file("C:\\DISK\\A.TXT", "a");
  machine_.write_file("C:\\Cam\\RO.TXT", "old");
  ::SetFileAttributesA("C:\\Cam\\RO.TXT", FILE_ATTRIBUTE_READONLY);
  setup::SetCopyList({{"A.TXT", "RO.TXT", 5, "", 1}, {"A.TXT", "A.TXT", 5, "", 1}});
  w32test::Responders r;
  std::vector<std::string> boxes;
  refuse_boxes(r, boxes);
  // Ignoring the refused target still ends in IDOK, and the single box shows that the second
  // record raised none.
  EXPECT_EQ(run_copy("C:\\Cam"), IDOK);
  EXPECT_EQ(boxes, std::vector<std::string>{"Access to file C:\\Cam\\RO.TXT denied."});
  // From here on the verdict function is called directly with result flags, without running a
  // copy.
  auto v = setup::JudgeInstallResult(VIF_CANNOTCREATE, win2000(), "C:\\X\\A.TXT", "", false);
  EXPECT_EQ(v.message, "Cannot create file C:\\X\\A.TXT.");
  v = setup::JudgeInstallResult(VIF_FILEINUSE, win2000(), "C:\\X\\A.TXT", "", false);
  EXPECT_EQ(v.kind, win2000() ? setup::InstallVerdict::Success : setup::InstallVerdict::Message);
  // With both flags set, the disk space message wins over the unreadable source.
  v = setup::JudgeInstallResult(VIF_OUTOFSPACE | VIF_CANNOTREADSRC, win2000(), "t", "s", true);
  EXPECT_EQ(v.message, "Out of disk space.");
  v = setup::JudgeInstallResult(VIF_OUTOFMEMORY, win2000(), "t", "s", true);
  EXPECT_EQ(v.message, "Out of memory.");
}

// Within a run, win2000() picks the expected texts and verdicts for the mode at hand.
INSTANTIATE_TEST_SUITE_P(Modes, CopyTest, ::testing::Values("win98", "win2000"), ModeName);

}  // namespace
