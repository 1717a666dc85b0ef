/*
 * A damaged registry.db heals: it is moved aside, the last good copy (taken when a process's
 * use of the machine ended cleanly) comes back, or an empty registry starts, and the process
 * says so once. The log stays small and is folded back at the end, and a full disk still
 * lets the registry be read.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "registry_test_util.h"
#include "w32/advapi.h"
#include "w32/machine.h"
#include "w32test/fresh_machine.h"

// Damages registry.db on disk in several ways and checks what the next registry call makes of it.
// The damage tests share one path: settings are written, the session or the writing process ends
// so that the last good copy exists, the files are altered, and a key is opened with standard
// error captured, because that first open does the healing and prints the message. The other tests
// watch the size of the log, put a file-size limit in place of a full disk, and run a helper
// program to see what a real process leaves behind when it exits.
extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kKey = "SOFTWARE\\Kestrane\\Lumora";

// file(), end_session() and set_aside() work on the fixture's own machine_, so a test that makes
// another machine has to build its paths and count the files itself.
class RegistryRecovery : public w32test::MachineTest {
 protected:
  fs::path file(const std::string& suffix = "") const {
    return machine_.root() / ("registry.db" + suffix);
  }
  // The process's use of the machine ends cleanly and a new one begins.
  void end_session() { w32::machine::reopen(machine_.root()); }

  // Settings spread over several pages of the file, so that damage anywhere hits some.
  void write_settings() {
    HKEY key = regtest::create(HKEY_LOCAL_MACHINE, kKey);
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(regtest::set_sz(key, "szDriverName", "Skivra-USB 300"), ERROR_SUCCESS);
    // 200 values of 101 bytes are about 20 KB of text, more than four pages of 4096 bytes before
    // names and indexes are added. The last one, v199, is read back after healing to show that the
    // whole copy returned.
    for (int i = 0; i < 200; ++i)
      ASSERT_EQ(
          regtest::set_sz(key, ("v" + std::to_string(i)).c_str(), std::string(100, 'x').c_str()),
          ERROR_SUCCESS);
    RegCloseKey(key);
  }

  // The first call after a session ends opens the registry again and so sets off any healing. "<no
  // key>" means the key itself is gone, while get_sz answers "<missing>" when only the value is.
  std::string driver_name() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
      return "<no key>";
    std::string v = regtest::get_sz(key, "szDriverName");
    RegCloseKey(key);
    return v;
  }

  std::vector<fs::path> set_aside() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(machine_.root())) {
      std::string name = e.path().filename().string();
      // A log moved aside together with its database has the same prefix, so names with "-wal" are
      // left out and one healing counts as one file.
      if (name.rfind("registry.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos)
        out.push_back(e.path());
    }
    return out;
  }
};

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void put_bytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

enum class Damage { Truncated, RandomBytes, Empty, ZeroedPage };

// Alters the file behind the registry's back, so the session must have ended first; otherwise the
// open connection could still write to it.
void damage(const fs::path& p, Damage d) {
  std::string b = bytes_of(p);
  // More than two pages are needed for ZeroedPage: the page chosen is then at least number 1, so
  // the file's first page stays intact and the range lies within the file.
  ASSERT_GT(b.size(), 2u * 4096);
  switch (d) {
    case Damage::Truncated:
      b.resize(b.size() * 3 / 5);
      break;
    case Damage::RandomBytes: {
      // A fixed seed gives the same bytes on each run, so a failure can be repeated.
      std::mt19937 gen(15);
      for (char& c : b) c = static_cast<char>(gen());
      break;
    }
    case Damage::Empty:
      b.clear();
      break;
    case Damage::ZeroedPage: {
      // The middle page: a file of 40960 bytes has 10 pages, so page 5 is cleared, bytes 20480 to
      // 24575.
      size_t page = b.size() / 4096 / 2;
      std::fill(b.begin() + static_cast<long>(page * 4096),
                b.begin() + static_cast<long>((page + 1) * 4096), '\0');
      break;
    }
  }
  put_bytes(p, b);
}

TEST_F(RegistryRecovery, ADamagedFileIsSetAsideAndTheLastGoodCopyComesBack) {
  const struct {
    Damage damage;
    const char* name;
  } cases[] = {{Damage::Truncated, "truncated"},
               {Damage::RandomBytes, "random bytes"},
               {Damage::Empty, "0 bytes"},
               {Damage::ZeroedPage, "a zeroed page"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a machine of its own, so files set aside by an earlier case can't add to the
    // count below.
    w32test::FreshMachine machine;
    const fs::path db = machine.root() / "registry.db";
    write_settings();
    ASSERT_GT(fs::file_size(db), 8u * 4096) << "the settings fill several pages";
    w32::machine::reopen(machine.root());  // a clean end keeps the last good copy
    ASSERT_TRUE(fs::exists(machine.root() / "registry.db.last-good"));
    damage(db, c.damage);

    testing::internal::CaptureStderr();
    EXPECT_EQ(driver_name(), "Skivra-USB 300");
    // The second read goes to the healed registry and must add nothing to standard error; the
    // count of one below covers both reads.
    EXPECT_EQ(driver_name(), "Skivra-USB 300");
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(said, "was damaged"), 1u) << said;
    EXPECT_NE(said.find("the last good copy was restored"), std::string::npos) << said;

    // The damaged file is kept for a look, and the registry takes writes again.
    size_t aside = 0;
    for (const auto& e : fs::directory_iterator(machine.root()))
      if (e.path().filename().string().rfind("registry.db.damaged-", 0) == 0 &&
          e.path().filename().string().find("-wal") == std::string::npos)
        ++aside;
    EXPECT_EQ(aside, 1u);
    HKEY key = regtest::create(HKEY_LOCAL_MACHINE, kKey);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(regtest::set_sz(key, "szAviName", "Live"), ERROR_SUCCESS);
    EXPECT_EQ(regtest::get_sz(key, "v199"), std::string(100, 'x'));
    RegCloseKey(key);
  }
}

TEST_F(RegistryRecovery, WithoutAGoodCopyAnEmptyRegistryStartsAndSaysSo) {
  write_settings();
  end_session();
  // The copy is made when the session ends, so it can be removed only after end_session().
  fs::remove(file(".last-good"));
  damage(file(), Damage::RandomBytes);
  testing::internal::CaptureStderr();
  EXPECT_EQ(driver_name(), "<no key>");
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count(said, "was damaged"), 1u) << said;
  EXPECT_NE(said.find("an empty registry was started"), std::string::npos) << said;
  EXPECT_EQ(set_aside().size(), 1u);
  // The hives and the predefined keys are all there again.
  HKEY key = regtest::create(HKEY_CURRENT_USER, "Software\\Kestrane");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(regtest::set_dword(key, "n", 1), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(regtest::make(HKEY_CLASSES_ROOT, ".mpg"), ERROR_SUCCESS);
}

// The copy's first page is left whole and only a middle page is cleared, so looking at the start
// of the file would not be enough to reject it. The outcome must be the same as with no copy at
// all.
TEST_F(RegistryRecovery, ADamagedLastGoodCopyIsNotRestored) {
  write_settings();
  end_session();
  damage(file(".last-good"), Damage::ZeroedPage);
  damage(file(), Damage::Truncated);
  testing::internal::CaptureStderr();
  EXPECT_EQ(driver_name(), "<no key>");
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("an empty registry was started"), std::string::npos) << said;
}

TEST_F(RegistryRecovery, TheLogStaysSmallUnderManyLargeWrites) {
  HKEY key = regtest::create(HKEY_LOCAL_MACHINE, kKey);
  ASSERT_NE(key, nullptr);
  std::string data(65536, '\0');
  uintmax_t largest = 0;
  for (int i = 0; i < 300; ++i) {
    // The fill byte differs from the one before on each round, so each write really changes the
    // value.
    std::fill(data.begin(), data.end(), static_cast<char>(i));
    ASSERT_EQ(RegSetValueExA(key, "blob", 0, REG_BINARY, reinterpret_cast<const BYTE*>(data.data()),
                             static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    largest = std::max(largest, fs::file_size(file("-wal")));
  }
  RegCloseKey(key);
  // 300 writes of 64 KiB put about 19 MB through the log, yet it may not reach 2 MiB at any point
  // measured, so it has to be folded back while the key is still open.
  EXPECT_LT(largest, 2u << 20);
  end_session();
  EXPECT_EQ(fs::file_size(file("-wal")), 0u) << "folded back when the connection closed";
}

pid_t spawn(const std::vector<std::string>& args) {
  // posix_spawn takes pointers to writable characters, so the arguments are copied into strings
  // that live until the call returns. The list starts with the program's own path and ends with a
  // null pointer.
  std::vector<std::string> copy = args;
  std::string program = W32_REGISTRY_HELPER;
  std::vector<char*> argv{program.data()};
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// Gives the helper's exit code, 128 plus the signal number if a signal ended it (signal 9 gives
// 137), or -1 if it could not be started or waited for.
int run(const std::vector<std::string>& args) {
  pid_t pid = spawn(args);
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(RegistryRecovery, AProcessThatEndsClosesTheRegistryAndLeavesAGoodCopy) {
  end_session();  // this process lets go of the file
  ASSERT_EQ(run({machine_.root().string(), "write", kKey, "n", "50"}), 0);
  EXPECT_EQ(fs::file_size(file("-wal")), 0u) << "the log is folded back at exit";
  ASSERT_TRUE(fs::exists(file(".last-good")));
  damage(file(), Damage::Empty);
  testing::internal::CaptureStderr();
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD v = 0, size = 4;
  EXPECT_EQ(RegQueryValueExA(key, "n49", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size),
            ERROR_SUCCESS);
  // The helper was asked for 50 values, and the last of them, n49, holds 49; finding it shows that
  // the copy was taken after the final write.
  EXPECT_EQ(v, 49u);
  RegCloseKey(key);
  EXPECT_EQ(count(testing::internal::GetCapturedStderr(), "was damaged"), 1u);
  // The other process finds the healed registry as it is, without healing it again.
  EXPECT_EQ(run({machine_.root().string(), "write", kKey, "m", "1"}), 0);
  EXPECT_EQ(set_aside().size(), 1u);
}

TEST_F(RegistryRecovery, AProcessThatOnlyReadsLeavesTheFileAndItsGoodCopyAsTheyWere) {
  end_session();
  ASSERT_EQ(run({machine_.root().string(), "write", kKey, "n", "5"}), 0);
  const std::string before = bytes_of(file());
  // The time is noted before the reader runs; an equal time afterwards means that the copy was not
  // even rewritten with the same content.
  const auto copied = fs::last_write_time(file(".last-good"));
  // A value of another type: the reader gets as far as the value and writes nothing.
  EXPECT_EQ(run({machine_.root().string(), "expect", kKey, "n3", "3"}), 3);
  EXPECT_EQ(bytes_of(file()), before);
  EXPECT_EQ(fs::file_size(file("-wal")), 0u);
  EXPECT_EQ(fs::last_write_time(file(".last-good")), copied) << "no copy taken for a reader";
  // A writer still refreshes the copy.
  ASSERT_EQ(run({machine_.root().string(), "write", kKey, "m", "1"}), 0);
  EXPECT_NE(fs::last_write_time(file(".last-good")), copied);
}

TEST_F(RegistryRecovery, AFullDiskStillLetsTheRegistryBeRead) {
  write_settings();
  end_session();
  const std::string good = bytes_of(file(".last-good"));
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // Going over the file-size limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored, the write fails with an error that the registry can report.
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit full = old;
  // Only the soft limit is lowered; the hard limit stays, so the process may raise it again
  // afterwards.
  full.rlim_cur = 1;  // no file may grow
  setrlimit(RLIMIT_FSIZE, &full);
  HKEY key = nullptr;
  LONG opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_ALL_ACCESS, &key);
  std::string read = key ? regtest::get_sz(key, "szDriverName") : "";
  LONG wrote = key ? regtest::set_sz(key, "big", std::string(300, 'y').c_str()) : 0;
  std::string read_after = key ? regtest::get_sz(key, "szDriverName") : "";
  if (key) RegCloseKey(key);
  end_session();  // a clean end on a full disk: no copy can be taken
  std::string read_next = driver_name();
  // The limit and the handler are put back before the first ASSERT, which would leave the test at
  // once and keep the limit for the tests after it. That is why the results are gathered in
  // variables first.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, old_handler);

  ASSERT_EQ(opened, ERROR_SUCCESS);
  EXPECT_EQ(read, "Skivra-USB 300");
  EXPECT_NE(wrote, ERROR_SUCCESS);
  EXPECT_EQ(read_after, "Skivra-USB 300");
  EXPECT_EQ(read_next, "Skivra-USB 300");
  EXPECT_EQ(bytes_of(file(".last-good")), good) << "the previous copy stays as it was";
  EXPECT_TRUE(set_aside().empty()) << "a full disk is no damage";
}

}  // namespace
