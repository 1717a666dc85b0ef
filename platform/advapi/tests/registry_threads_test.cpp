/*
 * Several threads of one process on the registry at once: one shared handle and handles of
 * their own, opened and closed while the others write.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "registry_test_util.h"
#include "w32/advapi.h"
#include "w32/registry_admin.h"
#include "w32test/fresh_machine.h"

namespace {

using RegistryThreads = w32test::MachineTest;

// Hammers the registry from four threads at once, through one shared handle and through keys each
// thread opens for itself. Every round writes a new number under the shared key, then opens the
// thread's own key, writes a string, reads it back and closes it. Once all threads are joined, the
// main thread checks the failure tallies, the shared key's value count and the open handles.
TEST_F(RegistryThreads, ThreadsSharingAHandleAndOpeningTheirOwnAllLand) {
  constexpr int kThreads = 4, kEach = 100;
  HKEY shared = regtest::create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Shared");
  ASSERT_NE(shared, nullptr);
  std::vector<std::thread> threads;
  // Each thread increments only its own element, so the tallies need no lock.
  std::vector<int> failures(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, shared, &failures] {
      std::string own = "SOFTWARE\\Thread" + std::to_string(t);
      for (int i = 0; i < kEach; ++i) {
        std::string name = "t" + std::to_string(t) + "_" + std::to_string(i);
        if (regtest::set_dword(shared, name.c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS)
          ++failures[t];
        HKEY key = regtest::create(HKEY_LOCAL_MACHINE, own.c_str());
        if (!key || regtest::set_sz(key, "last", name.c_str()) != ERROR_SUCCESS ||
            regtest::get_sz(key, "last") != name)
          ++failures[t];
        RegCloseKey(key);
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
  DWORD count = 0;
  ASSERT_EQ(RegQueryInfoKeyA(shared, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  // Names run from t0_0 to t3_99, all distinct, so a lost write leaves fewer than 400.
  EXPECT_EQ(count, static_cast<DWORD>(kThreads * kEach));
  RegCloseKey(shared);
  EXPECT_EQ(w32::registry::open_handle_count(), 0u);
}

}  // namespace
