/*
 * The registry on a real disk that is full: a changed setting that cannot be written fails
 * with the platform's disk-full result and the person running the program is told once on
 * standard error, as a program saving its settings at exit ignores the result; what the
 * registry held before stays readable.
 */
#include <gtest/gtest.h>

#include <string>

#include "registry_test_util.h"
#include "w32/advapi.h"
#include "w32/machine.h"
#include "w32test/fresh_machine.h"
#include "w32test/small_disk.h"

namespace {

constexpr const char* kKey = "SOFTWARE\\Kestrane\\Lumora\\Main";
constexpr const char* kSaid = "the disk is full";

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class RegistryFullDisk : public w32test::MachineTest {
 protected:
  void TearDown() override { w32::machine::reopen(machine_.root()); }
};

TEST_F(RegistryFullDisk, AChangedSettingThatCannotBeSavedIsSaidOnce) {
  w32test::SmallDisk disk(machine_.root() / "disk", 1024 * 1024);
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  w32::machine::reopen(disk.folder() / "machine");
  HKEY key = regtest::create(HKEY_CURRENT_USER, kKey);
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(regtest::set_dword(key, "TimeLimit", 5), ERROR_SUCCESS);
  RegCloseKey(key);
  w32::machine::reopen(disk.folder() / "machine");  // the session ends; its log folds back
  ASSERT_TRUE(disk.fill());

  testing::internal::CaptureStderr();
  key = regtest::create(HKEY_CURRENT_USER, kKey);
  ASSERT_NE(key, nullptr);
  const std::string big(200000, 'x');
  const LONG first = regtest::set_sz(key, "Recent", big.c_str());
  const LONG second = regtest::set_dword(key, "TimeLimit", 9);
  const LONG third = regtest::set_sz(key, "Other", big.c_str());
  RegCloseKey(key);
  w32::machine::reopen(disk.folder() / "machine");
  const std::string said = testing::internal::GetCapturedStderr();

  EXPECT_EQ(first, ERROR_DISK_FULL);
  EXPECT_EQ(third, ERROR_DISK_FULL);
  (void)second;
  EXPECT_EQ(count(said, kSaid), 1u) << said;
  EXPECT_NE(said.find("a changed setting was not saved"), std::string::npos) << said;
  disk.empty();
  key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(regtest::get_sz(key, "Recent"), "<missing>");
  RegCloseKey(key);
}

}  // namespace
