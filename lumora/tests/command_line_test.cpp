/*
 * lumora and setup on the host's command line: --help and --version on standard output with
 * status 0, an unknown option refused with the usage on standard error and status 2, and
 * none of them starting the program or making a machine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lumora_test_support.h"
#include "w32test/command_output.h"

namespace lumora_test {
namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using CommandLineTest = LumoraTest;

TEST_F(CommandLineTest, HelpVersionAndUnknownOptionsAnswerAsTheHostsProgramsDo) {
  struct Case {
    const char* program;
    const char* name;
    const char* option;
    int status;
    const char* out;  // found on standard output
    const char* err;  // found on standard error ("" for nothing said)
  };
  const Case cases[] = {
      {LUMORA_EXE, "lumora", "--help", 0, "W32_CAPTURE", ""},
      {LUMORA_EXE, "lumora", "--version", 0,
       "lumora (Skivra-USB 300) 1.0.0.0\nKestrane platform 1.0.0.0\n", ""},
      {LUMORA_EXE, "lumora", "--bogus", 2, "", "lumora: unknown option '--bogus'\nusage: lumora"},
      {SETUP_EXE, "setup", "--help", 0, "usage: setup [FOLDER]", ""},
      {SETUP_EXE, "setup", "--version", 0, "setup (Skivra-USB 300) 1.0.0.0\n", ""},
      {SETUP_EXE, "setup", "-x", 2, "", "setup: unknown option '-x'\nusage: setup [FOLDER]"},
  };
  const fs::path home = machine_.root() / "home";
  fs::create_directories(home);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.option);
    const fs::path out = machine_.root() / "out", err = machine_.root() / "err";
    const std::string status = w32test::command_output(
        "env -u W32_ROOT -u XDG_DATA_HOME -u DISPLAY HOME='" + home.string() + "' '" + c.program +
        "' " + c.option + " >'" + out.string() + "' 2>'" + err.string() + "'; echo $?");
    EXPECT_EQ(status, std::to_string(c.status) + "\n");
    const std::string said = read_all(out), complained = read_all(err);
    EXPECT_NE(said.find(c.out), std::string::npos) << said;
    if (*c.err) {
      EXPECT_NE(complained.find(c.err), std::string::npos) << complained;
    } else {
      EXPECT_EQ(complained, "");
    }
    if (c.status == 2) {
      EXPECT_EQ(said, "");
    }
  }
  // Nothing was started: no machine was made in the home folder.
  EXPECT_FALSE(fs::exists(home / ".local"));
}

}  // namespace
}  // namespace lumora_test
