/*
 * Platform paths on the machine: drive mapping, case-insensitive resolution, normalisation.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/winerror.h"
#include "w32test/fresh_machine.h"

namespace {

using w32test::MachineTest;
using PathTest = MachineTest;

// With C:\WINDOWS as the current folder, a bare name is joined to it, "\x\y" takes only its drive,
// and "C:" alone means the drive's current folder, not its root. A ".." at the root stays there,
// so "C:\..\.." gives "C:\".
TEST_F(PathTest, FullPathsAreNormalisedAgainstTheCurrentFolder) {
  ASSERT_TRUE(w32::path::set_current_directory("C:\\WINDOWS"));
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"snap.bmp", "C:\\WINDOWS\\snap.bmp"},
      {"..\\a\\.\\b", "C:\\a\\b"},
      {"\\x\\y", "C:\\x\\y"},
      {"c:/Program Files/x", "C:\\Program Files\\x"},
      {"C:", "C:\\WINDOWS"},
      {"C:\\..\\..", "C:\\"},
      {"Z:\\tmp", "Z:\\tmp"},
  };
  // The case "..\a\.\b" starts from C:\WINDOWS: ".." removes WINDOWS, "a" is added, "." is dropped
  // and "b" is added, which gives C:\a\b.
  for (const auto& c : cases) {
    std::string out;
    ASSERT_TRUE(w32::path::full(c.in, out)) << c.in;
    EXPECT_EQ(out, c.out) << c.in;
  }
}

TEST_F(PathTest, UnmappedDriveAndBadNamesFail) {
  std::string out;
  DWORD err = 0;
  EXPECT_FALSE(w32::path::full("Q:\\file.txt", out, &err));
  EXPECT_EQ(err, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(w32::path::full("C:\\a<b", out, &err));
  EXPECT_EQ(err, static_cast<DWORD>(ERROR_INVALID_NAME));
  // 300 characters are past the 260 of MAX_PATH even before the current folder is put in front.
  EXPECT_FALSE(w32::path::full(std::string(300, 'a'), out, &err));
  EXPECT_EQ(err, static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
}

TEST_F(PathTest, ExistingComponentsMatchCaseInsensitivelyNewOnesKeepTheirCase) {
  machine_.write_file("C:\\SnapShot\\snap001.bmp", "BM");
  std::filesystem::path host;
  ASSERT_TRUE(w32::path::to_host("c:\\snapshot\\SNAP001.BMP", host));
  EXPECT_EQ(host, machine_.root() / "drive_c/SnapShot/snap001.bmp");
  // Only the existing folder takes its spelling from the disk. NewDir and New.TXT do not exist,
  // yet the call succeeds and keeps them as typed, so a caller can create them from the result.
  ASSERT_TRUE(w32::path::to_host("c:\\snapshot\\NewDir\\New.TXT", host));
  EXPECT_EQ(host, machine_.root() / "drive_c/SnapShot/NewDir/New.TXT");
}

TEST_F(PathTest, HostPathsMapBackToTheirDrive) {
  // Z: is mapped to the host's "/", so it covers this folder as well; the closer mapping, C:, must
  // win.
  EXPECT_EQ(w32::path::from_host(machine_.root() / "drive_c/WINDOWS/SYSTEM"),
            "C:\\WINDOWS\\SYSTEM");
  EXPECT_EQ(w32::path::from_host("/usr/bin"), "Z:\\usr\\bin");
  EXPECT_EQ(w32::path::from_host(machine_.root() / "drive_c"), "C:\\");
}

// A machine.ini a person wrote with only some settings: every key it lacks, the drives too,
// is what a new machine has; a drive set to nothing is unmapped, and a host path outside
// every mapped drive has no platform path at all.
TEST_F(PathTest, KeysMachineIniLacksHaveTheNewMachinesValues) {
  {
    // The inner braces close the stream, so the text is on disk before reopen reads it.
    std::ofstream ini(machine_.root() / "machine.ini", std::ios::trunc);
    ini << "[machine]\nversion=win98\ncapture=testcam\n";
  }
  w32::machine::reopen(machine_.root());
  EXPECT_EQ(w32::machine::version(), w32::machine::Version::Win98);
  EXPECT_EQ(w32::machine::screen_width(), 1024);
  EXPECT_EQ(w32::machine::setting("machine", "display_modes"),
            "640x480x16,640x480x32,800x600x16,800x600x32,1024x768x16,1024x768x32");
  EXPECT_EQ(w32::machine::drive_root('C'), (machine_.root() / "drive_c").lexically_normal());
  EXPECT_EQ(w32::machine::drive_root('Z'), std::filesystem::path("/"));
  // CREATE_NEW makes a file that must not exist yet, so success here and the check on the host
  // show that the default C: leads to drive_c.
  HANDLE f = CreateFileA("C:\\Written.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  EXPECT_NE(f, INVALID_HANDLE_VALUE);
  CloseHandle(f);
  EXPECT_TRUE(std::filesystem::exists(machine_.root() / "drive_c/Written.txt"));
  EXPECT_EQ(w32::path::from_host("/usr/bin"), "Z:\\usr\\bin");

  {
    // Appending leaves C: still unnamed in the file: Z: loses its mapping while C: keeps its
    // default.
    std::ofstream ini(machine_.root() / "machine.ini", std::ios::app);
    ini << "[drives]\nZ=\n";
  }
  w32::machine::reopen(machine_.root());
  // The mask has one bit for each drive, counted from A, so C: alone is 1 << 2, or 4.
  EXPECT_EQ(w32::machine::mapped_drives(), 1u << ('C' - 'A'));
  std::string out;
  DWORD err = 0;
  EXPECT_FALSE(w32::path::full("Z:\\tmp", out, &err));
  EXPECT_EQ(err, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(w32::path::from_host("/usr/bin"), "");
  EXPECT_EQ(w32::path::from_host(machine_.root() / "drive_c/WINDOWS"), "C:\\WINDOWS");
}

TEST_F(PathTest, MachineSettingsAreReadBackAndOverriddenByTheEnvironment) {
  EXPECT_EQ(w32::machine::capture_device(), "testcam");
  w32::machine::set_setting("machine", "capture", "none");
  EXPECT_EQ(w32::machine::capture_device(), "none");
  // The environment wins over the "none" just stored. It belongs to the whole process, so it is
  // unset again before other tests run.
  setenv("W32_CAPTURE", "/dev/video3", 1);
  EXPECT_EQ(w32::machine::capture_device(), "/dev/video3");
  unsetenv("W32_CAPTURE");
  EXPECT_EQ(w32::machine::screen_width(), 1024);
  EXPECT_EQ(w32::machine::screen_height(), 768);
}

}  // namespace
