/*
 * One registry for all the processes of a machine: what one process writes another reads, and
 * writers in several processes at once all land. The other processes are the helper program
 * (helper/registry_helper.cpp) started on the same machine directory.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "registry_test_util.h"
#include "w32/advapi.h"
#include "w32test/fresh_machine.h"

extern char** environ;

namespace {

constexpr const char* kKey = "SOFTWARE\\Kestrane\\Lumora";

// Starts the helper without waiting for it and returns its pid, or -1 if it could not be started.
// Each pid belongs in one call of finish(), which collects the exit status.
pid_t start_helper(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = W32_REGISTRY_HELPER;
  argv.push_back(program.data());
  // posix_spawn takes pointers to writable strings, so the arguments are copied. The copy is
  // complete before any pointer is taken, as growing the vector later could move the strings and
  // leave the pointers dangling.
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// Gives the exit code, or 128 plus the signal number for a process that was killed: SIGKILL is 9,
// so 137. A start that failed comes in as -1 and goes out as -1. It must not reach waitpid, where
// -1 means any child.
int finish(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int run_helper(const std::vector<std::string>& args) {
  return finish(start_helper(args));
}

class RegistryProcesses : public w32test::MachineTest {
 protected:
  // The helper takes this directory as its first argument, which is how it comes to work on the
  // same machine.
  std::string root() const { return machine_.root().string(); }
};

TEST_F(RegistryProcesses, AValueWrittenByOneProcessIsReadByAnother) {
  // The count of 3 leaves values numbered from 0, n0 to n2, each a DWORD. The last one, n2, is
  // read below and holds 2.
  ASSERT_EQ(run_helper({root(), "write", kKey, "n", "3"}), 0);
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD v = 0, size = 4, type = 0;
  ASSERT_EQ(RegQueryValueExA(key, "n2", nullptr, &type, reinterpret_cast<BYTE*>(&v), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(v, 2u);
  RegCloseKey(key);

  // And the other way round, through a handle this process keeps open.
  key = regtest::create(HKEY_LOCAL_MACHINE, kKey);
  // The exit code of "expect" tells the cases apart: 4 while the value is not there yet, 0 when it
  // matches, 3 when it holds something else. The three runs follow the value through these states.
  ASSERT_EQ(run_helper({root(), "expect", kKey, "szAviName", "Cam"}), 4);
  ASSERT_EQ(regtest::set_sz(key, "szAviName", "Cam"), ERROR_SUCCESS);
  EXPECT_EQ(run_helper({root(), "expect", kKey, "szAviName", "Cam"}), 0);
  ASSERT_EQ(regtest::set_sz(key, "szAviName", "Live"), ERROR_SUCCESS);
  EXPECT_EQ(run_helper({root(), "expect", kKey, "szAviName", "Cam"}), 3);
  RegCloseKey(key);
}

// Both helpers are started before this process begins its own loop, so that three writers can
// overlap on one key. Each uses its own name prefix, so no write replaces another and the total
// can be checked.
TEST_F(RegistryProcesses, ConcurrentWritersInSeveralProcessesAllLand) {
  constexpr int kEach = 300;
  pid_t a = start_helper({root(), "write", kKey, "a", std::to_string(kEach)});
  pid_t b = start_helper({root(), "write", kKey, "b", std::to_string(kEach)});
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  HKEY key = regtest::create(HKEY_LOCAL_MACHINE, kKey);
  ASSERT_NE(key, nullptr);
  for (DWORD i = 0; i < kEach; ++i)
    ASSERT_EQ(regtest::set_dword(key, ("p" + std::to_string(i)).c_str(), i), ERROR_SUCCESS);
  // Both helpers have to be finished before the values are counted, or the count could come out
  // short.
  EXPECT_EQ(finish(a), 0);
  EXPECT_EQ(finish(b), 0);

  DWORD count = 0;
  ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  // Names a0 to a299, b0 to b299 and p0 to p299 make 900. A lost write would show as a smaller
  // number.
  EXPECT_EQ(count, 3u * kEach);
  for (const char* prefix : {"a", "b", "p"}) {
    // The count has covered the names, so the contents are only sampled: 0, 37, 74 and so on to
    // 296, nine values for each prefix.
    for (DWORD i = 0; i < kEach; i += 37) {
      // Starting from all ones, v cannot equal any i by chance if the call leaves it unwritten.
      DWORD v = ~0u, size = 4;
      ASSERT_EQ(RegQueryValueExA(key, (prefix + std::to_string(i)).c_str(), nullptr, nullptr,
                                 reinterpret_cast<BYTE*>(&v), &size),
                ERROR_SUCCESS);
      EXPECT_EQ(v, i);
    }
  }
  RegCloseKey(key);
}

TEST_F(RegistryProcesses, AKeyDeletedByAnotherProcessFailsThisProcesssHandle) {
  HKEY key = regtest::create(HKEY_LOCAL_MACHINE, kKey);
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(regtest::set_sz(key, "szAviName", "Cam"), ERROR_SUCCESS);
  ASSERT_EQ(run_helper({root(), "delete", kKey}), 0);
  EXPECT_EQ(regtest::set_sz(key, "szAviName", "Cam"), ERROR_KEY_DELETED);
  EXPECT_EQ(RegQueryValueExA(key, "szAviName", nullptr, nullptr, nullptr, nullptr),
            ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

// The writer replaces one large value again and again and is killed at an arbitrary moment. What
// remains must be the whole of a single write, and the lock must be free.
TEST_F(RegistryProcesses, AWriterKilledMidWriteLeavesAWholeValue) {
  pid_t writer = start_helper({root(), "churn", kKey, "blob"});
  ASSERT_GT(writer, 0);
  // Wait until the writer is under way (its first value is there), then kill it wherever it is.
  HKEY key = nullptr;
  std::string data(65536, '\0');
  bool started = false;
  // The wait has an upper bound, so a writer that never gets going fails the test instead of
  // hanging it.
  for (int tries = 0; tries < 2000000 && !started; ++tries) {
    // The key may not exist yet, so the open is repeated until it works. From then on the same
    // handle is used to ask for the value.
    if (!key && RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
      key = nullptr;
    DWORD size = static_cast<DWORD>(data.size());
    started = key && RegQueryValueExA(key, "blob", nullptr, nullptr,
                                      reinterpret_cast<BYTE*>(data.data()), &size) == ERROR_SUCCESS;
  }
  ASSERT_TRUE(started);
  for (int i = 0; i < 50; ++i) {  // let it get into the middle of some later write
    DWORD size = static_cast<DWORD>(data.size());
    RegQueryValueExA(key, "blob", nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()), &size);
  }
  kill(writer, SIGKILL);
  // Besides waiting for the process to be gone, this shows that the signal ended it and that it
  // had not stopped by itself.
  EXPECT_EQ(finish(writer), 128 + SIGKILL);

  DWORD size = static_cast<DWORD>(data.size()), type = 0;
  ASSERT_EQ(
      RegQueryValueExA(key, "blob", nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size),
      ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  ASSERT_EQ(size, 65536u);
  // Each write fills the blob with one repeated byte, so a mixture of two writes would contain a
  // byte that differs from the first.
  EXPECT_EQ(data.find_first_not_of(data[0]), std::string::npos) << "one write, whole";
  RegCloseKey(key);
  // The registry takes writes again at once: the dead writer's lock went with it.
  key = regtest::create(HKEY_LOCAL_MACHINE, kKey);
  EXPECT_EQ(regtest::set_dword(key, "after", 1), ERROR_SUCCESS);
  RegCloseKey(key);
}

}  // namespace
