/*
 * The registry tool as a person runs it: values set from the host are the ones a program of
 * the machine reads, queries print them, deletions remove them, and every wrong command or
 * refusal is said with its own exit status.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "w32/advapi.h"
#include "w32/machine.h"
#include "w32test/fresh_machine.h"
#include "w32test/small_disk.h"

namespace fs = std::filesystem;

namespace {

// Each test runs the w32reg program through the shell as a separate process and checks its exit
// status and text, while read_value opens the same key through the registry API inside the test
// process. The fixture joins the two sides by handing its machine's root to the tool as W32_ROOT,
// so what one process writes another must be able to read. The first test is one sequence whose
// deletions depend on the values and the subkey made earlier in it. The other two cover rejected
// command lines, the choice of machine and a full disk.
constexpr const char* kMain =
    "HKCU\\Software\\Local AppWizard-Generated Applications\\Kestrane USB Tavro\\Main";
// The same key as kMain without its root, because RegOpenKeyExA takes the root as a handle; the
// two strings must change together.
constexpr const char* kMainPath =
    "Software\\Local AppWizard-Generated Applications\\Kestrane USB Tavro\\Main";

struct Outcome {
  // Stays -1 when the tool did not exit normally, for example when a signal ended it, so it cannot
  // be mistaken for one of the tool's own statuses.
  int status = -1;
  std::string out, err;
};

std::string read_all(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class W32RegTest : public w32test::MachineTest {
 protected:
  // The tool on this test's machine (W32_ROOT), or with the environment given.
  Outcome w32reg(const std::vector<std::string>& args, const std::string& env = "") {
    // A given env replaces the W32_ROOT assignment entirely, so such a run learns nothing of the
    // fixture's machine unless the arguments name one.
    std::string command = env.empty() ? "W32_ROOT='" + machine_.root().string() + "'" : env;
    command += " '" W32REG_PROGRAM "'";
    // The single quotes keep backslashes and spaces intact through the shell and let an empty
    // argument arrive as one, which the default value's name "" needs. An argument must therefore
    // hold no single quote itself.
    for (const std::string& a : args) command += " '" + a + "'";
    const fs::path out = machine_.root() / "w32reg.out", err = machine_.root() / "w32reg.err";
    // The shell truncates both files at each run, so the Outcome holds the output of this run
    // alone.
    command += " >'" + out.string() + "' 2>'" + err.string() + "'";
    Outcome r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_all(out);
    r.err = read_all(err);
    return r;
  }

  // What a program of the machine reads there.
  bool read_value(const char* name, DWORD& type, std::vector<BYTE>& data) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kMainPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
      return false;
    DWORD size = 0;
    // With no buffer the call reports only the size, which the second call needs for its buffer. A
    // missing key or value gives false, and type and data then mean nothing.
    LONG rc = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
    data.resize(size);
    if (rc == ERROR_SUCCESS) rc = RegQueryValueExA(key, name, nullptr, &type, data.data(), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
  }
};

TEST_F(W32RegTest, ValuesSetFromTheHostAreWhatTheProgramReads) {
  struct Case {
    const char* name;
    const char* type;
    const char* data;
    DWORD want_type;
    // The raw stored bytes: a DWORD of 10 is 10, 0, 0, 0 with the low byte first, and a string
    // includes its terminating zero.
    std::vector<BYTE> want;
    const char* shown;
  } cases[] = {
      {"TimeLimit", "REG_DWORD", "10", REG_DWORD, {10, 0, 0, 0}, "TimeLimit    REG_DWORD    0xa"},
      {"EnableTimeLimit",
       "REG_DWORD",
       "0x1",
       REG_DWORD,
       {1, 0, 0, 0},
       "EnableTimeLimit    REG_DWORD    0x1"},
      {"szAviName",
       "REG_SZ",
       "My Clip",
       REG_SZ,
       {'M', 'y', ' ', 'C', 'l', 'i', 'p', 0},
       "szAviName    REG_SZ    My Clip"},
      {"Blob",
       "REG_BINARY",
       "00ff10",
       REG_BINARY,
       {0x00, 0xff, 0x10},
       "Blob    REG_BINARY    00ff10"},
      {"", "REG_SZ", "x", REG_SZ, {'x', 0}, "(Default)    REG_SZ    x"},
  };
  for (const Case& c : cases) {
    Outcome set = w32reg({"set", kMain, c.name, c.type, c.data});
    ASSERT_EQ(set.status, 0) << c.name << ": " << set.err;
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(read_value(c.name, type, data)) << c.name;
    EXPECT_EQ(type, c.want_type) << c.name;
    EXPECT_EQ(data, c.want) << c.name;
    Outcome query = w32reg({"query", kMain, c.name});
    EXPECT_EQ(query.status, 0) << query.err;
    // A substring is enough because the query prints the key's name on a line before the value and
    // indents the value.
    EXPECT_NE(query.out.find(c.shown), std::string::npos) << query.out;
  }
  // A key's query lists its values and its subkeys; the short and long root names and '/' are
  // the same key.
  ASSERT_EQ(w32reg({"set", std::string(kMain) + "\\Sub", "n", "REG_DWORD", "1"}).status, 0);
  // The long root name and the slashes go in, but the tool prints the short root and backslashes.
  // The newline expected after Sub makes the subkey's name end its line.
  Outcome all = w32reg({"query",
                        "HKEY_CURRENT_USER/Software/Local AppWizard-Generated "
                        "Applications/Kestrane USB Tavro/Main"});
  EXPECT_EQ(all.status, 0) << all.err;
  for (const char* line : {"TimeLimit    REG_DWORD    0xa", "szAviName    REG_SZ    My Clip",
                           "Kestrane USB Tavro\\Main\\Sub\n"})
    EXPECT_NE(all.out.find(line), std::string::npos) << line << " in " << all.out;

  // Deleting: a value, then a key only once it has no subkeys.
  EXPECT_EQ(w32reg({"delete", kMain, "TimeLimit"}).status, 0);
  DWORD type = 0;
  std::vector<BYTE> data;
  EXPECT_FALSE(read_value("TimeLimit", type, data));
  Outcome gone = w32reg({"query", kMain, "TimeLimit"});
  EXPECT_EQ(gone.status, 1);
  EXPECT_NE(gone.err.find("TimeLimit: does not exist"), std::string::npos) << gone.err;
  // Status 3 rather than 1: the key exists, but Sub is still below it.
  Outcome parent = w32reg({"delete", kMain});
  EXPECT_EQ(parent.status, 3);
  EXPECT_NE(parent.err.find("has subkeys"), std::string::npos) << parent.err;
  EXPECT_EQ(w32reg({"delete", std::string(kMain) + "\\Sub"}).status, 0);
  EXPECT_EQ(w32reg({"delete", kMain}).status, 0);
  EXPECT_EQ(w32reg({"query", kMain}).status, 1);
  // Main itself is gone by now, so opening the key already fails, and that counts as missing too.
  EXPECT_EQ(w32reg({"delete", kMain, "x"}).status, 1);
}

TEST_F(W32RegTest, WrongCommandsAreSaidWithTheUsage) {
  // The numeric cases sit at the edges: 0x100000000 is 4294967296, one more than a DWORD holds,
  // and "abc" leaves a digit without a partner.
  struct Case {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{}, "no command"},
      {{"query"}, "no key"},
      {{"list", kMain}, "unknown command \"list\""},
      {{"query", "HKXX\\Software"}, "does not start with a root key"},
      {{"set", kMain, "n", "REG_DWORD", "-1"}, "is not a number"},
      {{"set", kMain, "n", "REG_DWORD", "ten"}, "is not a number"},
      {{"set", kMain, "n", "REG_DWORD", "0x100000000"}, "is not a number"},
      {{"set", kMain, "n", "REG_BINARY", "abc"}, "is not pairs of hex digits"},
      {{"set", kMain, "n", "REG_QWORD", "1"}, "unknown type"},
      {{"set", kMain, "n", "REG_SZ"}, "wrong number of arguments for set"},
      {{"query", kMain, "a", "b"}, "wrong number of arguments for query"},
      {{"delete", "HKCU"}, "a root key cannot be deleted"},
  };
  for (const Case& c : cases) {
    Outcome r = w32reg(c.args);
    EXPECT_EQ(r.status, 2) << c.said;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: w32reg"), std::string::npos) << r.err;
  }
  // Nothing was written by any of them.
  DWORD type = 0;
  // The rejected set commands stop before the key is created, so read_value fails for want of the
  // key as well as the value.
  std::vector<BYTE> data;
  EXPECT_FALSE(read_value("n", type, data));
}

TEST_F(W32RegTest, TheMachineIsTheOneNamedAndARefusalIsSaid) {
  const fs::path other = machine_.root() / "other";
  // W32_ROOT names an unusable path here, so success shows that --machine overrides the
  // environment.
  ASSERT_EQ(w32reg({"--machine", other.string(), "set", kMain, "TimeLimit", "REG_DWORD", "7"},
                   "W32_ROOT=/nonexistent/machine")
                .status,
            0);
  DWORD type = 0;
  std::vector<BYTE> data;
  EXPECT_FALSE(read_value("TimeLimit", type, data)) << "written into the wrong machine";
  // This run has the fixture's own machine in W32_ROOT, where the value is absent, so finding it
  // again depends on --machine.
  EXPECT_EQ(w32reg({"--machine", other.string(), "query", kMain, "TimeLimit"}).status, 0);

  w32test::SmallDisk disk(machine_.root() / "disk", 1024 * 1024);
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  const std::string on_disk = (disk.folder() / "machine").string();
  // This write comes before the disk is filled so that the machine and the key already exist, and
  // the later failure belongs to storing the large value.
  ASSERT_EQ(w32reg({"--machine", on_disk, "set", kMain, "a", "REG_DWORD", "1"}).status, 0);
  ASSERT_TRUE(disk.fill());
  Outcome full =
      w32reg({"--machine", on_disk, "set", kMain, "Big", "REG_SZ", std::string(100000, 'x')});
  EXPECT_EQ(full.status, 3);
  EXPECT_NE(full.err.find("the disk is full"), std::string::npos) << full.err;
}

}  // namespace
