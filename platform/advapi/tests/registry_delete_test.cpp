/*
 * RegDeleteKeyA by platform mode: 98 and Me delete whole trees, 2000 only keys without
 * subkeys; and the installer's way of deleting a tree on 2000, subkey 0 first until none is
 * left.
 */
#include <gtest/gtest.h>

#include <functional>

#include "registry_test_util.h"
#include "w32/advapi.h"
#include "w32/registry_admin.h"
#include "w32test/fresh_machine.h"

using regtest::make;
using w32::registry::key_exists;

namespace {

constexpr const char* kTop = "SYSTEM\\CurrentControlSet\\Services\\OVT511";

void make_three_levels() {
  for (const char* path : {"SYSTEM\\CurrentControlSet\\Services\\OVT511\\Enum\\0000",
                           "SYSTEM\\CurrentControlSet\\Services\\OVT511\\Enum\\0001",
                           "SYSTEM\\CurrentControlSet\\Services\\OVT511\\Security"})
    ASSERT_EQ(make(HKEY_LOCAL_MACHINE, path), ERROR_SUCCESS);
  HKEY key = regtest::create(HKEY_LOCAL_MACHINE, kTop);
  ASSERT_EQ(regtest::set_sz(key, "ImagePath", "omcamsti.sys"), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST(RegistryDelete, WholeTreeOnNinetyEightAndMeLeafOnlyOnTwoThousand) {
  struct Case {
    const char* version;
    LONG on_tree;
  };
  for (const Case& c : {Case{"win98", ERROR_SUCCESS}, Case{"winme", ERROR_SUCCESS},
                        Case{"win2000", ERROR_ACCESS_DENIED}}) {
    SCOPED_TRACE(c.version);
    w32test::FreshMachine machine(c.version);
    make_three_levels();
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, kTop), c.on_tree);
    EXPECT_EQ(key_exists(HKEY_LOCAL_MACHINE, kTop), c.on_tree != ERROR_SUCCESS);
    EXPECT_EQ(
        key_exists(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\OVT511\\Enum\\0000"),
        c.on_tree != ERROR_SUCCESS);
    EXPECT_TRUE(key_exists(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services"));
    // A leaf goes on every platform; a missing key is not found.
    ASSERT_EQ(make(HKEY_LOCAL_MACHINE, "SOFTWARE\\KESTRANE\\QX59"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "software\\kestrane\\qx59"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\KESTRANE\\QX59"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, ""), ERROR_ACCESS_DENIED) << "not a hive";
  }
}

// The installer's tree deletion: take subkey 0 until there is none, then the key itself.
void delete_tree(HKEY root, const std::string& path, std::vector<std::string>& order) {
  HKEY key;
  if (RegOpenKeyA(root, path.c_str(), &key) != ERROR_SUCCESS) return;
  char name[255];
  while (RegEnumKeyA(key, 0, name, sizeof name) == ERROR_SUCCESS) {
    size_t before = order.size();
    delete_tree(root, path + "\\" + name, order);
    if (order.size() == before) break;  // it would not go: do not loop for ever
  }
  RegCloseKey(key);
  if (RegDeleteKeyA(root, path.c_str()) == ERROR_SUCCESS) order.push_back(path);
}

TEST(RegistryDelete, SubkeyZeroLoopDeletesDeepestFirstOnTwoThousand) {
  w32test::FreshMachine machine("win2000");
  make_three_levels();
  std::vector<std::string> order;
  delete_tree(HKEY_LOCAL_MACHINE, kTop, order);
  std::string top = kTop;
  EXPECT_EQ(order, (std::vector<std::string>{top + "\\Enum\\0000", top + "\\Enum\\0001",
                                             top + "\\Enum", top + "\\Security", top}));
  EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, kTop));
}

TEST(RegistryDelete, DeletingWhileEnumeratingByIndexSkipsTheNextEntry) {
  // The uninstaller walks Enum\USB by index while deleting; the entry after a deleted one
  // moves into its index, which is why it repeats its sweeps.
  w32test::FreshMachine machine("win98");
  for (const char* name : {"VID_05A9&PID_0511", "VID_05A9&PID_A511", "VID_0A12&PID_0001"})
    ASSERT_EQ(make(HKEY_LOCAL_MACHINE, (std::string("Enum\\USB\\") + name).c_str()), ERROR_SUCCESS);
  HKEY usb;
  ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "Enum\\USB", &usb), ERROR_SUCCESS);
  for (DWORD i = 0; i < 10; ++i) {
    char name[255];
    DWORD size = sizeof name;
    if (RegEnumKeyExA(usb, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    if (std::strncmp(name, "VID_05A9", 8) == 0) RegDeleteKeyA(usb, name);
  }
  EXPECT_EQ(regtest::subkeys(usb),
            (std::vector<std::string>{"VID_05A9&PID_A511", "VID_0A12&PID_0001"}));
  RegCloseKey(usb);
}

}  // namespace
