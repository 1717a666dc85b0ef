/*
 * The uninstaller: the first stage's confirmation and its copy of the whole program, the lists
 * reaching 100 percent at their last row, "DestPath" read whole, rows of a folder that resolves
 * to nothing or lies outside the machine's drives skipped (wherever those drives are on the
 * host), the copy list's files going with the rest, and the group's commands.
 */
#include <unistd.h>

#include <fstream>

#include "copy/copy_list.h"
#include "group/program_group.h"
#include "group/uninstall_lists.h"
#include "group/uninstall_pages.h"
#include "group/uninstall_stages.h"
#include "setup_test_support.h"
#include "w32/machine.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

namespace {

namespace fs = std::filesystem;
using namespace setup_test;

// Checks what the uninstaller removes and what it leaves, on a new machine for each test and mode.
// The first-stage test passes RecordStart in place of a real program start and reads the command
// back from g_started, which SetUp empties because the whole process shares it. The removal tests
// write files, mostly name their folder in kestrane.ini, run the steps through run_steps, and then
// look at the machine or straight at the host.
std::vector<std::string> g_started;
UINT RecordStart(LPCSTR cmd, UINT) {
  g_started.push_back(cmd);
  return 33;
}

class UninstallTest : public SetupTest {
 protected:
  void SetUp() override { g_started.clear(); }
  // The uninstall steps alone, as the page's timer runs them.
  int run_steps(const std::string& page_folder) {
    CUninstallDlg page(page_folder);
    page.RunUninstallSteps();
    return page.m_nPercent;
  }
};

TEST_P(UninstallTest, TheFirstStageAsksThenCopiesTheWholeProgramFromItsOwnFolder) {
  // A program larger than 655360 bytes, and a decoy of the same name in the current folder.
  std::string program(900000, '\0');
  // The bytes repeat a pattern of 256 different values (index 37 gives 259, stored as 3), so a
  // copy that is cut short or padded does not compare equal.
  for (size_t i = 0; i < program.size(); ++i) program[i] = static_cast<char>(i * 7);
  machine_.write_file("C:\\Inst Dir\\UNINSTAL.EXE", program);
  // The name differs from the real one only in case, which Windows file names ignore. A copy made
  // by bare name would take these five bytes and fail the comparison below.
  machine_.write_file("C:\\Work\\uninstal.exe", "decoy");
  ::SetCurrentDirectoryA("C:\\Work");
  {
    // The inner block ends this responder before the next one registers for the same title with
    // the other answer.
    w32test::Responders r;
    std::string text;
    r.when("#32770", "Confirm File Deletion", [&](HWND box) {
      text = box_text(box);
      w32test::click_button(box, IDCANCEL);
    });
    EXPECT_FALSE(
        setup::FirstUninstallStage("C:\\Inst Dir", "C:\\Inst Dir\\UNINSTAL.EXE", RecordStart));
    EXPECT_EQ(text,
              "This will remove Skivra-USB 300. Make sure you are not running Skivra-USB 300 "
              "Application.");
  }
  EXPECT_FALSE(exists("C:\\WINDOWS\\uninstal.exe")) << "Cancel leaves everything untouched";
  EXPECT_TRUE(g_started.empty());
  w32test::Responders r;
  r.when("#32770", "Confirm File Deletion", [&](HWND box) { w32test::click_button(box, IDOK); });
  EXPECT_TRUE(
      setup::FirstUninstallStage("C:\\Inst Dir", "C:\\Inst Dir\\UNINSTAL.EXE", RecordStart));
  EXPECT_EQ(machine_.read_file("C:\\WINDOWS\\uninstal.exe"), program);
  // The folder follows the program name after one blank and without quotes, although it holds a
  // blank itself, so everything after that first blank is the folder.
  EXPECT_EQ(g_started, std::vector<std::string>{"C:\\WINDOWS\\uninstal C:\\Inst Dir"});
}

TEST_P(UninstallTest, TheListsReachAHundredPercentAtTheirLastRow) {
  // Both sizes hold in either mode: the argument picks the list, not the machine.
  EXPECT_EQ(setup::UninstallList(true).size(), 73u);
  EXPECT_EQ(setup::UninstallList(false).size(), 68u);
  // Nothing is installed here and DestPath is not set, so the percent has to advance with the
  // rows, not with files removed.
  EXPECT_EQ(run_steps("C:\\Cam"), 100);
}

TEST_P(UninstallTest, DestPathIsReadWholeAndOnlyFoldersOfTheMachineAreTouched) {
  const std::string long_folder =
      "C:\\Program Files\\Kestrane Camera Software\\Skivra-USB 300 Camera Program Folder";
  ASSERT_GT(long_folder.size(), 64u);
  // The folder has 78 characters. The first 63, all that a 64-byte buffer could hold beside its
  // null, end in "Skivra-USB 300 Camera", a valid sibling folder. The same file goes into both, so
  // the one that disappears shows which path was used.
  const std::string cut = long_folder.substr(0, 63);
  for (const std::string& f : {long_folder, cut})
    machine_.write_file(f + "\\LUMORA.EXE", "program");
  ::WritePrivateProfileStringA("DestPath", "DestPath", long_folder.c_str(), "kestrane.ini");
  run_steps(long_folder);
  EXPECT_FALSE(exists(long_folder + "\\LUMORA.EXE"));
  EXPECT_FALSE(exists(long_folder)) << "emptied, so removed";
  EXPECT_TRUE(exists(cut + "\\LUMORA.EXE")) << "the cut-off folder is another place";

  // A folder outside the machine (drive Z: is the host's root) is never touched.
  fs::path outside = fs::temp_directory_path() / ("setup-outside-" + std::to_string(getpid()));
  fs::create_directories(outside);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // steps run.
  std::ofstream(outside / "LUMORA.EXE") << "not ours";
  const std::string z = w32::path::from_host(outside);
  // If the folder were reached through another drive, the check below would prove nothing about
  // Z:.
  ASSERT_EQ(z.substr(0, 2), "Z:");
  ::WritePrivateProfileStringA("DestPath", "DestPath", z.c_str(), "kestrane.ini");
  run_steps(z);
  EXPECT_TRUE(fs::exists(outside / "LUMORA.EXE"));
  fs::remove_all(outside);
}

TEST_P(UninstallTest, EveryFileTheCopyListInstalledGoesAndAnEmptiedFolderWithThem) {
  for (std::string folder : {"C:\\Cam", "C:\\Cam Kept"}) {
    for (const setup::CopyRecord& r : setup::CopyList())
      if (r.folder_code == 5) machine_.write_file(folder + "\\" + r.target, "installed");
  }
  // No list names this file, so the second folder cannot become empty and has to stay.
  machine_.write_file("C:\\Cam Kept\\My Notes.txt", "the user's");
  for (std::string folder : {"C:\\Cam", "C:\\Cam Kept"}) {
    ::WritePrivateProfileStringA("DestPath", "DestPath", folder.c_str(), "kestrane.ini");
    run_steps(folder);
    // Goes over every row, though only those with folder code 5 were written; for the others the
    // check holds because the file was never there.
    for (const setup::CopyRecord& r : setup::CopyList())
      EXPECT_FALSE(exists(folder + "\\" + r.target)) << folder << " " << r.target;
  }
  EXPECT_FALSE(exists("C:\\Cam"));
  EXPECT_TRUE(exists("C:\\Cam Kept\\My Notes.txt"));
}

TEST_P(UninstallTest, ADriveCAnywhereOnTheHostIsInsideTheMachine) {
  // machine.ini may map C: to any absolute host folder, outside the machine directory too.
  fs::path elsewhere = fs::temp_directory_path() / ("setup-drive-c-" + std::to_string(getpid()));
  fs::create_directories(elsewhere);
  w32::machine::set_setting("drives", "C", elsewhere.string());
  ASSERT_EQ(w32::machine::drive_root('C'), elsewhere);
  // Written after the drive was mapped, so the file lands in elsewhere/Cam, where the checks below
  // look for it by host path.
  machine_.write_file("C:\\Cam\\LUMORA.EXE", "program");
  machine_.write_file("C:\\Cam\\grabwin.dll", "library");
  ::WritePrivateProfileStringA("DestPath", "DestPath", "C:\\Cam", "kestrane.ini");
  run_steps("C:\\Cam");
  EXPECT_FALSE(fs::exists(elsewhere / "Cam" / "LUMORA.EXE"));
  EXPECT_FALSE(fs::exists(elsewhere / "Cam")) << "emptied, so removed";
  // A link inside C: that leads out of every drive is not followed.
  fs::path outside = fs::temp_directory_path() / ("setup-linked-" + std::to_string(getpid()));
  fs::create_directories(outside);
  std::ofstream(outside / "LUMORA.EXE") << "not ours";
  fs::create_directory_symlink(outside, elsewhere / "Linked");
  ::WritePrivateProfileStringA("DestPath", "DestPath", "C:\\Linked", "kestrane.ini");
  run_steps("C:\\Linked");
  EXPECT_TRUE(fs::exists(outside / "LUMORA.EXE"));
  // C: is pointed back into the machine before its folder is deleted. Removing elsewhere takes
  // away the link only, since remove_all does not follow symbolic links.
  w32::machine::set_setting("drives", "C", "drive_c");
  fs::remove_all(outside);
  fs::remove_all(elsewhere);
}

TEST_P(UninstallTest, WithoutAnInstallationFolderItsRowsAreSkipped) {
  machine_.write_file("C:\\Cam\\LUMORA.EXE", "program");
  // An empty folder joined with "\LUMORA.EXE" would name a file at the root of the current drive;
  // this one shows whether that happens.
  machine_.write_file("C:\\LUMORA.EXE", "at the root");
  // Neither mode sets DestPath. With win2000 the page is still handed C:\Cam, and the same files
  // must survive, so that folder alone does not make its rows run.
  run_steps(win2000() ? "C:\\Cam" : "");
  EXPECT_TRUE(exists("C:\\Cam\\LUMORA.EXE")) << "no DestPath, no command line: nothing";
  EXPECT_TRUE(exists("C:\\LUMORA.EXE"));
  EXPECT_TRUE(exists("C:\\Cam"));
}

TEST_P(UninstallTest, GroupItemsNameTheQuotedFolderWithBlanks) {
  auto commands = setup::GroupCreationCommands("C:\\Program Files\\My Cam");
  EXPECT_EQ(commands,
            (std::vector<std::string>{
                "[CreateGroup (Skivra-USB 300)]",
                "[AddItem (\"C:\\Program Files\\My Cam\\UNINSTAL.EXE\", Uninstall Skivra-USB 300)]",
                "[AddItem (\"C:\\Program Files\\My Cam\\LUMORA.EXE\", Skivra-USB 300)]",
                "[AddItem (\"C:\\Program Files\\My Cam\\LUMORA.HLP\", Skivra-USB 300 HELP)]"}));
  // The row marked kDoNotCopy gets no item, which leaves two commands: the group's and the one for
  // B.EXE. The fixture's destructor replaces this list.
  setup::SetCopyList({{"A", "A.EXE", 5, setup::kDoNotCopy, 1}, {"B", "B.EXE", 5, "B", 1}});
  EXPECT_EQ(setup::GroupCreationCommands("C:\\X").size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Modes, UninstallTest, ::testing::Values("win98", "win2000"), ModeName);

}  // namespace
