/*
 * The machine folder where the desktop keeps a user's data, machine.ini as a host file (LF
 * line ends written, either read), and the files setting with its environment override.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "w32/machine.h"
#include "w32test/fresh_machine.h"

namespace fs = std::filesystem;

namespace {

using MachineFolderTest = w32test::MachineTest;

// Sets environment variables for the test and gives the old values back.
class Environment {
 public:
  ~Environment() {
    for (auto& [name, value] : saved_)
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    value ? setenv(name, value, 1) : unsetenv(name);
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(MachineFolderTest, TheDefaultMachineFollowsXdgDataHome) {
  const fs::path base = machine_.root() / "xdg";
  const std::string data = (base / "data").string();
  struct Case {
    const char* data_home;  // nullptr: unset
    fs::path expected;
  };
  const Case cases[] = {
      {data.c_str(), base / "data" / "w32"},
      {nullptr, base / "home" / ".local/share/w32"},
      {"relative/data", base / "home" / ".local/share/w32"},  // not absolute: ignored, as XDG says
      {"", base / "home" / ".local/share/w32"},
  };
  for (const Case& c : cases) {
    Environment env;
    env.set("W32_ROOT", nullptr);
    env.set("HOME", (base / "home").c_str());
    env.set("XDG_DATA_HOME", c.data_home);
    w32::machine::reopen(fs::path());
    EXPECT_EQ(w32::machine::root(), c.expected) << (c.data_home ? c.data_home : "(unset)");
    EXPECT_TRUE(fs::exists(c.expected / "machine.ini"));
  }
  // W32_ROOT names the machine whatever XDG says.
  Environment env;
  env.set("W32_ROOT", (base / "named").c_str());
  env.set("XDG_DATA_HOME", data.c_str());
  w32::machine::reopen(fs::path());
  EXPECT_EQ(w32::machine::root(), base / "named");
  w32::machine::reopen(machine_.root());
}

TEST_F(MachineFolderTest, MachineIniIsWrittenWithLfAndReadWithEither) {
  const fs::path ini = machine_.root() / "machine.ini";
  std::string text = read(ini);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_NE(text.find("\nfiles=program\n"), std::string::npos) << text;

  // A new machine writes its defaults with LF as well, and keeps what a user makes on the
  // desktop.
  const fs::path fresh = machine_.root() / "fresh";
  w32::machine::reopen(fresh);
  text = read(fresh / "machine.ini");
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(w32::machine::user_files(), w32::machine::UserFiles::Desktop);

  // An older machine's CRLF file reads the same, and a setting written keeps its other lines.
  std::ofstream(fresh / "machine.ini", std::ios::binary | std::ios::trunc)
      << "; older\r\n[machine]\r\nversion=win98\r\ncapture=none\r\nfiles=program\r\n"
         "[drives]\r\nC=drive_c\r\n";
  w32::machine::reopen(fresh);
  EXPECT_EQ(w32::machine::version(), w32::machine::Version::Win98);
  EXPECT_EQ(w32::machine::capture_device(), "none");
  EXPECT_EQ(w32::machine::user_files(), w32::machine::UserFiles::Program);
  w32::machine::set_setting("machine", "audio", "tone");
  EXPECT_EQ(read(fresh / "machine.ini"),
            "; older\n[machine]\nversion=win98\ncapture=none\nfiles=program\naudio=tone\n"
            "[drives]\nC=drive_c\n");
  w32::machine::reopen(machine_.root());
}

TEST_F(MachineFolderTest, TheFilesSettingAndItsOverride) {
  struct Case {
    const char* ini;
    const char* env;  // W32_FILES, nullptr: unset
    w32::machine::UserFiles expected;
    const char* said;  // on standard error, or nullptr for nothing
  };
  using w32::machine::UserFiles;
  const Case cases[] = {
      {"xdg", nullptr, UserFiles::Desktop, nullptr},
      {"program", nullptr, UserFiles::Program, nullptr},
      {"PROGRAM", nullptr, UserFiles::Program, nullptr},
      {"program", "xdg", UserFiles::Desktop, nullptr},
      {"xdg", "program", UserFiles::Program, nullptr},
      {"home", nullptr, UserFiles::Desktop,
       "machine.ini: files = home is not xdg or program; using xdg"},
      {"xdg", "cloud", UserFiles::Desktop, "W32_FILES=cloud is not xdg or program; using xdg"},
  };
  for (const Case& c : cases) {
    Environment env;
    env.set("W32_FILES", c.env);
    w32::machine::set_setting("machine", "files", c.ini);
    testing::internal::CaptureStderr();
    EXPECT_EQ(w32::machine::user_files(), c.expected) << c.ini << " " << (c.env ? c.env : "");
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.said)
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    else
      EXPECT_EQ(said, "");
  }
}

}  // namespace
