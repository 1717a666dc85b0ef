/*
 * Profile strings: values, defaults, section and key lists with the platform's length rules,
 * and rewrites that keep every other line of the file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <filesystem>

#include "w32/kernel.h"
#include "w32test/fresh_machine.h"
#include "w32test/full_disk.h"

namespace {

using ProfileTest = w32test::MachineTest;

// Later tests rely on the details here: the line endings, the comments, the quoted blanks, the
// number with letters behind it, and the order of sections and keys.
const char* kIni =
    "; written by hand\r\n"
    "[DestPath]\r\n"
    "DestPath=C:\\Skivra-USB 300\r\n"
    "; keep me\r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Count=42abc\r\n"
    "Negative=-7\r\n"
    "\r\n"
    "[src]\r\n"
    "src=A:\\\r\n";

// The length is given because the lists hold zeros between their names; a plain C string
// comparison would stop after the first name.
std::string list_of(const char* buf, DWORD n) {
  return std::string(buf, n);
}

TEST_F(ProfileTest, ValuesDefaultsAndNumbers) {
  machine_.write_file("C:\\WINDOWS\\kestrane.ini", kIni);
  char buf[64];
  struct Case {
    const char* app;
    const char* key;
    const char* def;
    DWORD size;
    const char* want;
    DWORD result;
  } cases[] = {
      {"DestPath", "DestPath", "", 64, "C:\\Skivra-USB 300", 17},
      {"destpath", "DESTPATH", "", 64, "C:\\Skivra-USB 300", 17},
      {"DestPath", "Quoted", "", 64, "  spaced  ", 10},
      {"DestPath", "Missing", "C:\\TEMP   ", 64, "C:\\TEMP", 7},
      {"NoSection", "x", nullptr, 64, "", 0},
      {"DestPath", "DestPath", "", 8, "C:\\Skiv", 7},  // cut to size - 1
      {"DestPath", "DestPath", "", 1, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.app) + "/" + c.key + " size " + std::to_string(c.size));
    // The filler shows that the closing zero is really written: without it the comparison would
    // run on into the '#' characters.
    std::memset(buf, '#', sizeof buf);
    // The result counts the characters without the closing zero. "C:\Skivra-USB 300" gives 17;
    // with room for 8 it is cut to 7 characters and a zero. Quotes around a value are dropped but
    // the blanks inside stay, while a default loses its trailing blanks.
    EXPECT_EQ(GetPrivateProfileStringA(c.app, c.key, c.def, buf, c.size, "kestrane.ini"), c.result);
    EXPECT_STREQ(buf, c.want);
  }
  // Reading stops at the first character that is no digit, so "42abc" gives 42.
  EXPECT_EQ(GetPrivateProfileIntA("DestPath", "Count", 5, "kestrane.ini"), 42u);
  // The function returns an unsigned number, so -7 comes back wrapped and is cast to be compared.
  EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("DestPath", "Negative", 5, "kestrane.ini")), -7);
  // The key exists but its value does not start with a number: that gives 0, and the default 5 is
  // kept for keys or files that are missing.
  EXPECT_EQ(GetPrivateProfileIntA("DestPath", "DestPath", 5, "kestrane.ini"), 0u);
  EXPECT_EQ(GetPrivateProfileIntA("DestPath", "Missing", 5, "kestrane.ini"), 5u);
  EXPECT_EQ(GetPrivateProfileIntA("DestPath", "Missing", 5, "C:\\nofolder\\x.ini"), 5u);
}

TEST_F(ProfileTest, SectionAndKeyListsEndInTwoZerosAndAreCutThePlatformsWay) {
  machine_.write_file("C:\\WINDOWS\\kestrane.ini", kIni);
  char buf[64];
  DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "ignored", buf, sizeof buf, "kestrane.ini");
  // n leaves out the last zero, so n + 1 shows both. Here "DestPath" and "src" with a zero each
  // make 13, and the final zero makes 14.
  EXPECT_EQ(list_of(buf, n + 1), std::string("DestPath\0src\0\0", 14));
  n = GetPrivateProfileStringA("DestPath", nullptr, "", buf, sizeof buf, "kestrane.ini");
  EXPECT_EQ(list_of(buf, n + 1), std::string("DestPath\0Quoted\0Count\0Negative\0\0", 32));
  // Too small: as much as fits, two zeros, and size - 2.
  n = GetPrivateProfileStringA("DestPath", nullptr, "", buf, 12, "kestrane.ini");
  EXPECT_EQ(n, 10u);
  // Of 12 bytes, 2 go to the closing zeros. The other 10 hold "DestPath", its zero and the first
  // letter of "Quoted", so a cut list can end in part of a name.
  EXPECT_EQ(list_of(buf, 12), std::string("DestPath\0Q\0\0", 12));
  n = GetPrivateProfileStringA("Nothing", nullptr, "", buf, sizeof buf, "kestrane.ini");
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(list_of(buf, 2), std::string("\0\0", 2));
}

// The four writes replace a value where it stands, add a key at the end of its section, delete a
// key through a null value, and add a section after a blank line. The whole file is then compared,
// so a moved or lost line shows.
TEST_F(ProfileTest, RewritesKeepCommentsAndOtherLines) {
  machine_.write_file("C:\\WINDOWS\\kestrane.ini", kIni);
  ASSERT_TRUE(WritePrivateProfileStringA("DestPath", "DestPath", "D:\\Cam", "kestrane.ini"));
  ASSERT_TRUE(WritePrivateProfileStringA("src", "added", "1", "KESTRANE.INI"));
  ASSERT_TRUE(WritePrivateProfileStringA("DestPath", "Count", nullptr, "kestrane.ini"));
  ASSERT_TRUE(WritePrivateProfileStringA("New", "k", "v", "kestrane.ini"));
  EXPECT_EQ(machine_.read_file("C:\\WINDOWS\\kestrane.ini"),
            "; written by hand\r\n"
            "[DestPath]\r\n"
            "DestPath=D:\\Cam\r\n"
            "; keep me\r\n"
            "Quoted=\"  spaced  \"\r\n"
            "Negative=-7\r\n"
            "\r\n"
            "[src]\r\n"
            "src=A:\\\r\n"
            "added=1\r\n"
            "\r\n"
            "[New]\r\n"
            "k=v\r\n");
  // A null key deletes the whole section, its heading included.
  ASSERT_TRUE(WritePrivateProfileStringA("src", nullptr, nullptr, "kestrane.ini"));
  char buf[64];
  DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", buf, sizeof buf, "kestrane.ini");
  EXPECT_EQ(list_of(buf, n + 1), std::string("DestPath\0New\0\0", 14));
  EXPECT_EQ(GetPrivateProfileStringA("src", "src", "gone", buf, sizeof buf, "kestrane.ini"), 4u);
  EXPECT_STREQ(buf, "gone");
}

TEST_F(ProfileTest, WritingCreatesTheFileInTheWindowsFolderOrWhereverAPathSays) {
  // A bare name goes to the Windows folder; ".\local.ini" below has a path and so follows the
  // current folder.
  ASSERT_TRUE(WritePrivateProfileStringA("src", "src", "C:\\TEMP", "temp.ini"));
  EXPECT_EQ(machine_.read_file("C:\\WINDOWS\\temp.ini"), "[src]\r\nsrc=C:\\TEMP\r\n");
  ASSERT_TRUE(CreateDirectoryA("C:\\Cam", nullptr));
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Cam"));
  ASSERT_TRUE(WritePrivateProfileStringA("a", "b", "c", ".\\local.ini"));
  EXPECT_EQ(machine_.read_file("C:\\Cam\\local.ini"), "[a]\r\nb=c\r\n");
  // The file may be created, but not the folder it should lie in.
  EXPECT_FALSE(WritePrivateProfileStringA("a", "b", "c", "C:\\nofolder\\x.ini"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  // Without a file name, the write goes to WIN.INI in the Windows folder. Reading it back with
  // other capitals finds the same entry.
  ASSERT_TRUE(WriteProfileStringA("windows", "device", "none"));
  char buf[16];
  EXPECT_EQ(GetProfileStringA("Windows", "Device", "", buf, sizeof buf), 4u);
  EXPECT_STREQ(buf, "none");
  EXPECT_EQ(machine_.read_file("C:\\WINDOWS\\WIN.INI"), "[windows]\r\ndevice=none\r\n");
  // Deleting what is not there changes nothing and succeeds.
  EXPECT_TRUE(WritePrivateProfileStringA("nosuch", nullptr, nullptr, "temp.ini"));
  EXPECT_TRUE(WritePrivateProfileStringA("src", "nosuch", nullptr, "temp.ini"));
  EXPECT_EQ(machine_.read_file("C:\\WINDOWS\\temp.ini"), "[src]\r\nsrc=C:\\TEMP\r\n");
}

TEST_F(ProfileTest, AWriteThatDoesNotFitKeepsTheFileAndLeavesNoTemporary) {
  machine_.write_file("C:\\WINDOWS\\Twacker.ini", kIni);
  {
    // The limit lasts only as long as these braces, so the checks after them run on a machine with
    // room again.
    w32test::FullDisk disk(machine_.host("C:\\"), 40);
    ::SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA("SourceControl", "src", "C:\\WINDOWS\\default.src",
                                            "Twacker.ini"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DISK_FULL));
    // The failed write's temporary gave its bytes back; a new file larger than them fails too.
    EXPECT_FALSE(
        WritePrivateProfileStringA("New", "key", std::string(100, 'v').c_str(), "New.ini"));
  }
  // The comparison with the whole original text shows that the failed write neither shortened nor
  // partly changed the file.
  EXPECT_EQ(machine_.read_file("C:\\WINDOWS\\Twacker.ini"), kIni);
  // Both failed writes must leave nothing behind: no temporary, and no New.ini, which did not
  // exist before.
  for (const auto& e : std::filesystem::directory_iterator(machine_.host("C:\\WINDOWS"))) {
    const std::string name = e.path().filename().string();
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    EXPECT_NE(name, "New.ini");
  }
}

}  // namespace
