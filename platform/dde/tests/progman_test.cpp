/*
 * The DDE client and the built-in program manager: groups become folders of desktop entries
 * whose Exec lines give the launcher the item's command exactly, however odd the folder name;
 * export into the user's application menu and removal again; what the program manager refuses.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "w32/ddeml.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/winver.h"
#include "w32test/command_output.h"
#include "w32test/desktop_entry.h"
#include "w32test/fresh_machine.h"
#include "w32test/full_disk.h"

namespace {

namespace fs = std::filesystem;

using w32test::exec_arguments;
using w32test::read_desktop_entry;

// Fixture that sends the exported menu files into the test machine's own tree, so what a test
// exports is found under home_ and not in the user's real menu.
class ProgmanTest : public w32test::MachineTest {
 protected:
  void SetUp() override {
    home_ = machine_.root() / "home";
    setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
  }
  // The environment belongs to the whole process, so the variables are removed here, or a later
  // test would export into this test's folders.
  void TearDown() override {
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
  }
  // The conversation as the installer holds it.
  bool execute(const std::string& command) {
    // Zero asks DdeInitializeA for a new instance; any other value is looked up as an existing one
    // and refused if unknown.
    DWORD inst = 0;
    EXPECT_EQ(DdeInitializeA(&inst, nullptr, APPCMD_CLIENTONLY, 0), UINT(DMLERR_NO_ERROR));
    HSZ service = DdeCreateStringHandleA(inst, "PROGMAN", CP_WINANSI);
    HSZ topic = DdeCreateStringHandleA(inst, "PROGMAN", CP_WINANSI);
    HCONV conv = DdeConnect(inst, service, topic, nullptr);
    EXPECT_NE(conv, nullptr);
    std::string data = command;
    // The size counts the terminating zero, and the client cuts the text there: "[DeleteGroup
    // (G)]" goes in as 18 bytes and is parsed as 17. If the connection failed, conv is null, no
    // conversation is found and the result is false.
    HDDEDATA r = DdeClientTransaction(reinterpret_cast<LPBYTE>(data.data()),
                                      static_cast<DWORD>(data.size() + 1), conv, nullptr, 0,
                                      XTYP_EXECUTE, 6000, nullptr);
    if (conv) DdeDisconnect(conv);
    // String handles must be freed while the instance lives: DdeFreeStringHandle refuses an
    // unknown instance, and DdeUninitialize drops conversations but not strings.
    DdeFreeStringHandle(inst, service);
    DdeFreeStringHandle(inst, topic);
    DdeUninitialize(inst);
    return r != nullptr;
  }
  // Takes the group's name as it is, whereas the program manager replaces characters such as : and
  // ? and cuts trailing dots and blanks. Use it with names that need no such change.
  fs::path group_folder(const std::string& group) {
    return machine_.host(w32::machine::programs_menu_directory() + "\\" + group);
  }
  fs::path home_;
};

TEST_F(ProgmanTest, ItemsOfAQuotedFolderWithBlanksAndSignsReachTheLauncherWhole) {
  // Each sign here meets a different rule on its way to the Exec line: % is doubled, $ and ` get a
  // backslash that is then doubled itself, and one backslash of the path ends up as four.
  const std::string folder = "C:\\Odd Cam's (x, y) 100% $HOME `a`\\b";
  ASSERT_TRUE(execute("[CreateGroup (Skivra-USB 300)]"));
  // The quotes keep the folder's comma and parentheses from ending the argument. The group is
  // still current although execute() opens a new conversation, because the program manager keeps
  // it for the process.
  ASSERT_TRUE(execute("[AddItem (\"" + folder + "\\LUMORA.EXE\", Skivra-USB 300)]"));
  fs::path entry = group_folder("Skivra-USB 300") / "Skivra-USB 300.desktop";
  ASSERT_TRUE(fs::exists(entry));
  auto keys = read_desktop_entry(entry);
  EXPECT_EQ(keys["Type"], "Application");
  EXPECT_EQ(keys["Name"], "Skivra-USB 300");
  std::vector<std::string> argv = exec_arguments(keys["Exec"]);
  ASSERT_EQ(argv.size(), 4u) << keys["Exec"];
  EXPECT_EQ(fs::path(argv[0]).filename(), "w32run");
  EXPECT_TRUE(fs::exists(argv[0])) << "the launcher lives in the machine's system folder";
  EXPECT_EQ(fs::path(argv[0]).parent_path(), machine_.host(w32::machine::system_directory()));
  EXPECT_TRUE(fs::exists(fs::path(argv[0]).parent_path() / "libw32.so"));
  EXPECT_EQ(argv[1], machine_.root().string());
  // The working folder is the command's first word without its quotes, cut at the last backslash.
  EXPECT_EQ(argv[2], folder);
  // The command keeps its quotes, unlike the caption, which is unquoted before use.
  EXPECT_EQ(argv[3], "\"" + folder + "\\LUMORA.EXE\"");
  // Not exported unless the machine says so.
  EXPECT_FALSE(fs::exists(home_ / "data/applications"));
}

TEST_F(ProgmanTest, ExportedGroupsAppearInTheApplicationMenuAndGoAgain) {
  // Must come before CreateGroup, which reads the setting when it runs to decide whether to write
  // the submenu's two files.
  w32::machine::set_setting("machine", "desktop_menu", "export");
  ASSERT_TRUE(
      execute("[CreateGroup (Skivra-USB 300)][AddItem (\"C:\\Program Files\\Cam\\UNINSTAL.EXE\", "
              "Uninstall Skivra-USB 300)][AddItem (\"C:\\Program Files\\Cam\\LUMORA.EXE\", "
              "Skivra-USB 300)]"));
  std::vector<std::string> exported;
  for (const auto& e : fs::directory_iterator(home_ / "data/applications"))
    exported.push_back(e.path().filename().string());
  ASSERT_EQ(exported.size(), 2u);
  fs::path menus = home_ / "config/menus/applications-merged";
  ASSERT_EQ(std::distance(fs::directory_iterator(menus), fs::directory_iterator()), 1);
  std::ifstream menu(fs::directory_iterator(menus)->path());
  std::stringstream text;
  text << menu.rdbuf();
  // Directory order is unspecified, but either entry will do: with no program file written here,
  // both carry just the group's category. Its closing semicolon is cut off below, as the menu file
  // names the category without one.
  auto keys = read_desktop_entry(home_ / "data/applications" / exported[0]);
  std::string cat = keys["Categories"];
  ASSERT_FALSE(cat.empty());
  EXPECT_NE(text.str().find("<Category>" + cat.substr(0, cat.size() - 1) + "</Category>"),
            std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(home_ / "data/desktop-directories"),
                          fs::directory_iterator()),
            1);

  ASSERT_TRUE(execute("[DeleteGroup (Skivra-USB 300)]"));
  EXPECT_FALSE(fs::exists(group_folder("Skivra-USB 300")));
  // Deleting removes the group's files and leaves the shared folders; is_empty would throw if a
  // folder were gone.
  EXPECT_TRUE(fs::is_empty(home_ / "data/applications"));
  EXPECT_TRUE(fs::is_empty(menus));
  EXPECT_TRUE(fs::is_empty(home_ / "data/desktop-directories"));
  // The Start Menu itself stays.
  EXPECT_TRUE(fs::is_directory(machine_.host(w32::machine::programs_menu_directory())));
}

// An installed program that names itself in its version block gets the desktop's entry of an
// application: its icon, its categories and the class of its windows; one that does not keeps
// the generic icon.
TEST_F(ProgmanTest, AProgramsVersionBlockGivesItsEntryIconCategoriesAndWindowClass) {
  w32::machine::set_setting("machine", "desktop_menu", "export");
  auto program = [&](const std::string& name,
                     std::vector<std::pair<std::string, std::string>> strings) {
    w32::version::Description d;
    d.strings = std::move(strings);
    const std::vector<uint8_t> block = w32::version::build_block(d);
    // The literal is split after \x7f because E is a hex digit and would otherwise be read as part
    // of the escape.
    machine_.write_file("C:\\Program Files\\Cam\\" + name,
                        "\x7f"
                        "ELF" +
                            std::string(block.begin(), block.end()));
  };
  program("LUMORA.EXE",
          {{"InternalName", "lumora"}, {"DesktopCategories", "AudioVideo,Video,Recorder"}});
  // A name without categories gives a window class but not the program's own icon, which needs
  // both.
  program("UNINSTAL.EXE", {{"InternalName", "setup"}});
  ASSERT_TRUE(
      execute("[CreateGroup (Skivra-USB 300)][AddItem (\"C:\\Program Files\\Cam\\UNINSTAL.EXE\", "
              "Uninstall Skivra-USB 300)][AddItem (\"C:\\Program Files\\Cam\\LUMORA.EXE\", "
              "Skivra-USB 300)][AddItem (\"C:\\Program Files\\Cam\\LUMORA.HLP\", Help)]"));
  struct Case {
    const char* caption;
    const char* icon;
    const char* categories;  // before the group's own
    const char* wm_class;    // "" for none
  };
  const Case cases[] = {
      {"Skivra-USB 300", "lumora", "AudioVideo;Video;Recorder;", "lumora"},
      {"Uninstall Skivra-USB 300", "application-x-executable", "", "setup"},
      {"Help", "application-x-executable", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    auto keys =
        read_desktop_entry(group_folder("Skivra-USB 300") / (std::string(c.caption) + ".desktop"));
    EXPECT_EQ(keys["Icon"], c.icon);
    EXPECT_EQ(keys["Categories"].rfind(c.categories, 0), 0u) << keys["Categories"];
    // The prefix check above passes for any text when c.categories is empty, so this one pins
    // where the group's category begins: at 26 for the first case, at 0 for the others.
    EXPECT_EQ(keys["Categories"].find("X-W32-"), std::string(c.categories).size())
        << keys["Categories"];
    EXPECT_EQ(keys["StartupWMClass"], c.wm_class);
  }
  // The exported copies are the same entries, which the desktop's validator accepts.
  for (const auto& e : fs::directory_iterator(home_ / "data/applications")) {
    // The exit status is echoed into the output so that one string holds both the verdict and the
    // messages shown on failure. The validator has to be installed for this test to pass.
    const std::string said = w32test::command_output("desktop-file-validate '" + e.path().string() +
                                                     "' 2>&1; echo rc=$?");
    EXPECT_NE(said.find("rc=0"), std::string::npos) << said;
  }
}

TEST_F(ProgmanTest, WhatTheProgramManagerRefuses) {
  // If an earlier test in this process left a group current, the refusal comes from add_item
  // instead, which finds no folder for it on this machine.
  EXPECT_FALSE(execute("[AddItem (\"C:\\X.EXE\", X)]")) << "no group yet";
  EXPECT_FALSE(execute("CreateGroup (G)"));
  // The whole string is parsed before anything runs, so the missing bracket means that G is not
  // created.
  EXPECT_FALSE(execute("[CreateGroup (G)"));
  EXPECT_FALSE(execute("[DeleteGroup (Nothing)]"));
  EXPECT_TRUE(execute("[CreateGroup (G)]"));
  EXPECT_FALSE(execute("[Frobnicate (G)]"));
  EXPECT_EQ(w32::dde::split_arguments("\"a, (b)\" , c d "),
            (std::vector<std::string>{"\"a, (b)\"", "c d"}));

  DWORD inst = 0;
  ASSERT_EQ(DdeInitializeA(&inst, nullptr, APPCMD_CLIENTONLY, 0), UINT(DMLERR_NO_ERROR));
  HSZ service = DdeCreateStringHandleA(inst, "OTHERSRV", CP_WINANSI);
  HSZ topic = DdeCreateStringHandleA(inst, "PROGMAN", CP_WINANSI);
  EXPECT_EQ(DdeConnect(inst, service, topic, nullptr), nullptr);
  // Reading the error also resets it, so a second call would return DMLERR_NO_ERROR.
  EXPECT_EQ(DdeGetLastError(inst), UINT(DMLERR_NO_CONV_ESTABLISHED));
  EXPECT_EQ(DdeClientTransaction(nullptr, 0, nullptr, nullptr, 0, XTYP_EXECUTE, 6000, nullptr),
            nullptr);
  DdeFreeStringHandle(inst, service);
  DdeFreeStringHandle(inst, topic);
  EXPECT_TRUE(DdeUninitialize(inst));
}

TEST_F(ProgmanTest, AnEntryThatDoesNotFitFailsWithTheReasonAndLeavesNothing) {
  ASSERT_TRUE(execute("[CreateGroup (Cam)]"));
  auto add = [&](const char* caption, unsigned long long free) {
    w32test::FullDisk disk(machine_.host("C:\\"), free);
    ::SetLastError(0);
    bool ok = execute("[AddItem (\"C:\\Cam\\LUMORA.EXE\", " + std::string(caption) + ")]");
    // The client clears the last error before the program manager runs, so a disk error seen here
    // was set during this command and survived the DDE clean-up in execute().
    EXPECT_EQ(GetLastError(), DWORD(ok ? ERROR_SUCCESS : ERROR_DISK_FULL)) << caption;
    return ok;
  };
  // No room for the platform's files the entry's launcher needs; then room for them but not
  // for the entry.
  EXPECT_FALSE(add("Cam", 100000));
  // Another caption is used so that the platform's files get placed while Cam.desktop stays absent
  // for the search below.
  EXPECT_TRUE(add("Other", ~0ull));
  EXPECT_FALSE(add("Cam", 0));
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(machine_.host("C:\\"))) {
    const std::string name = e.path().filename().string();
    if (name.find(".tmp") != std::string::npos || name.find(".new") != std::string::npos ||
        name == "Cam.desktop")
      left.push_back(name);
  }
  // The message is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(left.empty()) << left.front();
  EXPECT_TRUE(add("Cam", ~0ull));
  EXPECT_GT(fs::file_size(group_folder("Cam") / "Cam.desktop"), 0u);
}

}  // namespace
