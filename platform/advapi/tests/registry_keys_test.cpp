/*
 * Registry keys: creation with its disposition and intermediate keys, case-insensitive lookup
 * with the created case kept, subkey enumeration, the views of the predefined handles, handles
 * of deleted keys, access checks by platform mode, and a fresh registry per machine.
 */
#include <gtest/gtest.h>

#include "registry_test_util.h"
#include "w32/advapi.h"
#include "w32/machine.h"
#include "w32/registry_admin.h"
#include "w32test/fresh_machine.h"

using regtest::create;
using regtest::make;
using regtest::subkeys;

namespace {

using RegistryKeys = w32test::MachineTest;

// The second create spells the same path in another case, so it has to find the key the first one
// made and report it as opened. The class given the first time is then read back to show that
// opening left it alone.
TEST_F(RegistryKeys, CreateReportsDispositionAndMakesIntermediateKeys) {
  HKEY key;
  DWORD disposition = 0;
  char cls[] = "Image";
  // One call makes Enum, Root, Image and 0000. The disposition speaks for the last key of the
  // path, and cls is stored on that key too.
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Enum\\Root\\Image\\0000", 0, cls,
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  RegCloseKey(key);
  EXPECT_TRUE(w32::registry::key_exists(HKEY_LOCAL_MACHINE, "Enum\\Root"));

  // This call passes a null class, so the "Image" read further down can only come from the first
  // create.
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "ENUM\\root\\IMAGE\\0000", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  char got[16];
  DWORD got_size = sizeof got;
  ASSERT_EQ(RegQueryInfoKeyA(key, got, &got_size, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_STREQ(got, "Image") << "the class goes to the last key of the path";
  RegCloseKey(key);

  // Enumeration hands out each subkey's class too, an intermediate key's being empty.
  ASSERT_EQ(make(HKEY_LOCAL_MACHINE, "Enum\\Root\\Image\\0001\\Sub"), ERROR_SUCCESS);
  ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "Enum\\Root\\Image", &key), ERROR_SUCCESS);
  // Index 0 is 0000, created with the class "Image". Index 1 is 0001, which came into being as a
  // step on the way to Sub and so has no class. The class size counts characters without the
  // closing zero: 5 for "Image", 0 for none.
  for (DWORD i : {0u, 1u}) {
    char name[16], key_class[16];
    // Both sizes go in as buffer sizes and come back as lengths, so they are set anew in each
    // round. With the first round's class length of 5 kept, the second call would see a 5-byte
    // buffer.
    DWORD name_size = sizeof name, class_size = sizeof key_class;
    FILETIME written{};
    ASSERT_EQ(RegEnumKeyExA(key, i, name, &name_size, nullptr, key_class, &class_size, &written),
              ERROR_SUCCESS);
    EXPECT_STREQ(key_class, i == 0 ? "Image" : "");
    EXPECT_EQ(class_size, i == 0 ? 5u : 0u);
    // FILETIME counts 100 ns steps from 1601, and its low half wraps after about 429 seconds, so a
    // real present-day time has a high half other than zero.
    EXPECT_NE(written.dwHighDateTime, 0u);
  }
  RegCloseKey(key);
}

TEST_F(RegistryKeys, OpenIsCaseInsensitiveAndMissingKeysAreNotFound) {
  ASSERT_EQ(make(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrane\\Lumora"), ERROR_SUCCESS);
  HKEY key = reinterpret_cast<HKEY>(0x1);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\KESTRANE\\lumora", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrane\\QX65", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  // The variable still held the handle closed above, so a null here shows that the failed open
  // itself wrote to it.
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\OMSCAN", &key),
            ERROR_FILE_NOT_FOUND);
  // An empty subkey gives RegOpenKeyA's caller its own handle back.
  EXPECT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "", &key), ERROR_SUCCESS);
  // What comes back is the predefined handle, not a newly opened one, so no RegCloseKey follows.
  EXPECT_EQ(key, HKEY_LOCAL_MACHINE);
}

// The names go in unsorted and with mixed case. The list must come back ordered without regard to
// case, yet spelled as each key was first created.
TEST_F(RegistryKeys, EnumerationKeepsCreatedCaseInSortedOrderThenEnds) {
  HKEY usb = create(HKEY_LOCAL_MACHINE, "Enum\\USB");
  ASSERT_NE(usb, nullptr);
  for (const char* name :
       {"VID_05A9&PID_0511", "Vid_045e&Pid_0040", "ROOT_HUB", "vid_05a9&pid_a511"})
    ASSERT_EQ(make(usb, name), ERROR_SUCCESS);
  ASSERT_EQ(make(usb, "root_hub"), ERROR_SUCCESS) << "same key, other case";
  EXPECT_EQ(subkeys(usb), (std::vector<std::string>{"ROOT_HUB", "Vid_045e&Pid_0040",
                                                    "VID_05A9&PID_0511", "vid_05a9&pid_a511"}));

  char name[256];
  DWORD size = sizeof name;
  // Four subkeys have the indexes 0 to 3, so 4 is the first one past the end.
  EXPECT_EQ(RegEnumKeyExA(usb, 4, name, &size, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
  size = 8;  // "ROOT_HUB" needs 9 with its zero
  EXPECT_EQ(RegEnumKeyExA(usb, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
            ERROR_MORE_DATA);
  // RegEnumKeyA takes the buffer size by value, and the same 8 characters are too few here as
  // well.
  EXPECT_EQ(RegEnumKeyA(usb, 0, name, 8), ERROR_MORE_DATA);
  EXPECT_EQ(RegEnumKeyA(usb, 1, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Vid_045e&Pid_0040");
  EXPECT_EQ(RegEnumKeyA(usb, 9, name, sizeof name), ERROR_NO_MORE_ITEMS);

  DWORD count = 0, longest = 0;
  ASSERT_EQ(RegQueryInfoKeyA(usb, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  // Five creates gave four keys, because "root_hub" opened ROOT_HUB. The longest name, such as
  // "VID_05A9&PID_0511", has 8 + 1 + 8 = 17 characters, the closing zero not counted.
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(longest, 17u);
  RegCloseKey(usb);
}

// Values cross in both directions: one is written through HKEY_CLASSES_ROOT and read under
// HKEY_LOCAL_MACHINE, the other the reverse. That shows one key reached by two paths, where a copy
// made at creation would miss the later write.
TEST_F(RegistryKeys, ClassesRootIsTheMachinesSoftwareClasses) {
  const char* clsid = "CLSID\\{C3A80962-28B1-11D1-ACAD-00A02438AD48}";
  HKEY key = create(HKEY_CLASSES_ROOT, clsid);
  ASSERT_NE(key, nullptr);
  // A null value name stands for the key's default value, here and in the matching read.
  ASSERT_EQ(regtest::set_sz(key, nullptr, "Skivra-USB 300"), ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                          "Software\\CLASSES\\CLSID\\{C3A80962-28B1-11D1-ACAD-00A02438AD48}", 0,
                          KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(regtest::get_sz(key, nullptr), "Skivra-USB 300");
  ASSERT_EQ(regtest::set_sz(key, "ThreadingModel", "Both"), ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, clsid, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(regtest::get_sz(key, "ThreadingModel"), "Both");
  RegCloseKey(key);

  // This gives the class id key a subkey, which is what makes the delete below fail.
  ASSERT_EQ(make(HKEY_CLASSES_ROOT, (std::string(clsid) + "\\InProcServer32").c_str()),
            ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE,
                          "SOFTWARE\\Classes\\CLSID\\"
                          "{C3A80962-28B1-11D1-ACAD-00A02438AD48}"),
            ERROR_ACCESS_DENIED)
      << "2000 refuses a key with subkeys, whichever way it is reached";

  // The view's own key and the keys above it cannot be deleted, on any platform.
  w32::machine::set_setting("machine", "version", "win98");
  // Under win98 a delete takes subkeys along, as the CLSID delete below shows, so these two
  // refusals cannot be put down to the keys having children.
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes"), ERROR_ACCESS_DENIED);
  // CLSID still holds the class id key with InProcServer32 beneath it. Success means the whole
  // subtree went in one call.
  EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "CLSID"), ERROR_SUCCESS);
}

// The current user's tree is HKEY_USERS\.DEFAULT seen through another handle. The same relative
// path must not turn up under HKEY_LOCAL_MACHINE.
TEST_F(RegistryKeys, CurrentUserIsItsOwnTree) {
  ASSERT_EQ(make(HKEY_CURRENT_USER, "Software\\Local AppWizard-Generated Applications"),
            ERROR_SUCCESS);
  EXPECT_TRUE(w32::registry::key_exists(
      HKEY_USERS, ".DEFAULT\\Software\\Local AppWizard-Generated Applications"));
  EXPECT_FALSE(w32::registry::key_exists(HKEY_LOCAL_MACHINE,
                                         "Software\\Local AppWizard-Generated Applications"));
}

// Deleting a key leaves open handles to it in place. They answer ERROR_KEY_DELETED for reads,
// writes, enumeration and work on subkeys until they are closed.
TEST_F(RegistryKeys, HandleOfADeletedKeyFailsWithKeyDeleted) {
  HKEY key = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrane\\Lumora");
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrane\\Lumora"), ERROR_SUCCESS);
  DWORD size = 4;
  EXPECT_EQ(regtest::set_dword(key, "nFrameRate", 30), ERROR_KEY_DELETED);
  EXPECT_EQ(RegQueryValueExA(key, "nFrameRate", nullptr, nullptr, nullptr, &size),
            ERROR_KEY_DELETED);
  char name[16];
  EXPECT_EQ(RegEnumKeyA(key, 0, name, sizeof name), ERROR_KEY_DELETED);
  HKEY child;
  // Creating below a deleted key must not bring the parent back, so this fails as the open does.
  EXPECT_EQ(RegCreateKeyA(key, "Sub", &child), ERROR_KEY_DELETED);
  EXPECT_EQ(RegOpenKeyExA(key, "Sub", 0, KEY_READ, &child), ERROR_KEY_DELETED);
  // The handle outlives its key and still has to be closed, once. The second close finds no such
  // handle.
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);

  // A key created again under the same name is a new key, not the old handle's.
  key = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrane\\Lumora");
  HKEY stale;
  // With RegOpenKeyExA an empty subkey yields a second handle to the same key, and it is closed on
  // its own further down.
  ASSERT_EQ(RegOpenKeyExA(key, "", 0, KEY_ALL_ACCESS, &stale), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKeyA(key, ""), ERROR_SUCCESS) << "an empty subkey deletes the key itself";
  RegCloseKey(key);
  key = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrane\\Lumora");
  // The path exists again by now, so a handle that merely remembered its path would write into the
  // new key. The error shows that the handle is bound to the key it was opened on.
  EXPECT_EQ(regtest::set_dword(stale, "x", 1), ERROR_KEY_DELETED);
  RegCloseKey(stale);
  RegCloseKey(key);
  // Handles to deleted keys count until they are closed, and the failed creates and opens above
  // must not have left one behind.
  EXPECT_EQ(w32::registry::open_handle_count(), 0u);
}

// A lasting child under a volatile parent is refused. Only the second create yields a child
// handle, so there is one child to close.
TEST_F(RegistryKeys, VolatileKeysTakeOnlyVolatileChildren) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Scratch", 0, nullptr,
                            REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  HKEY child;
  EXPECT_EQ(RegCreateKeyExA(key, "Lasting", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &child, nullptr),
            ERROR_CHILD_MUST_BE_VOLATILE);
  ASSERT_EQ(RegCreateKeyExA(key, "Passing", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &child, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(child);
  RegCloseKey(key);
}

TEST(RegistryAccess, TwoThousandEnforcesTheAccessAskedForNinetyEightDoesNot) {
  // The result expected from writing through a KEY_READ handle also tells the later checks whether
  // the platform enforces access.
  struct Case {
    const char* version;
    LONG write_on_read_handle;
  };
  for (const Case& c : {Case{"win2000", ERROR_ACCESS_DENIED}, Case{"win98", ERROR_SUCCESS},
                        Case{"winme", ERROR_SUCCESS}}) {
    SCOPED_TRACE(c.version);
    // Built inside the loop, the machine gives each version an empty registry, so the value one
    // version accepts is not there for the next.
    w32test::FreshMachine machine(c.version);
    ASSERT_EQ(make(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrane\\Lumora"), ERROR_SUCCESS);
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrane\\Lumora", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(regtest::set_dword(key, "nFrameRate", 30), c.write_on_read_handle);
    // Where the write was refused the value must be missing, which shows that nothing was stored
    // before the refusal.
    EXPECT_EQ(RegQueryValueExA(key, "nFrameRate", nullptr, nullptr, nullptr, nullptr),
              c.write_on_read_handle == ERROR_SUCCESS ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    // KEY_SET_VALUE does not include the right to enumerate subkeys. The parent key is opened here
    // because it has a subkey, Lumora, for index 0 to find where access is not enforced.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrane", 0, KEY_SET_VALUE, &key),
              ERROR_SUCCESS);
    char name[32];
    EXPECT_EQ(RegEnumKeyA(key, 0, name, sizeof name),
              c.write_on_read_handle == ERROR_SUCCESS ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
    RegCloseKey(key);
  }
}

// The handle is left open on purpose when the first machine goes away. The second machine is made
// only after the inner block has ended the first.
TEST(RegistryMachine, EachMachineHasItsOwnRegistry) {
  HKEY kept;
  {
    w32test::FreshMachine first;
    kept = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrane\\Lumora");
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(regtest::set_sz(kept, "szAviName", "Cam"), ERROR_SUCCESS);
  }
  w32test::FreshMachine second;
  EXPECT_FALSE(w32::registry::key_exists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrane\\Lumora"));
  EXPECT_EQ(regtest::set_sz(kept, "szAviName", "Cam"), ERROR_INVALID_HANDLE)
      << "a handle of the old machine names nothing on the new one";
  // The handle left over from the first machine must not be counted on this one.
  EXPECT_EQ(w32::registry::open_handle_count(), 0u);
}

TEST(RegistryMachine, ResetEmptiesTheRegistryButKeepsTheViews) {
  w32test::FreshMachine machine;
  ASSERT_EQ(make(HKEY_CLASSES_ROOT, "CLSID\\x"), ERROR_SUCCESS);
  // Marking also creates the key, so the reset has a system-owned key to clear as well as an
  // ordinary one.
  ASSERT_EQ(w32::registry::mark_system_owned(HKEY_LOCAL_MACHINE, "Enum\\USB"), ERROR_SUCCESS);
  w32::registry::reset();
  EXPECT_FALSE(w32::registry::key_exists(HKEY_CLASSES_ROOT, "CLSID"));
  EXPECT_FALSE(w32::registry::key_exists(HKEY_LOCAL_MACHINE, "Enum"));
  // The reset removed CLSID, yet HKEY_CLASSES_ROOT must still lead to SOFTWARE\Classes. The key is
  // made through the view and then looked up by its full path.
  EXPECT_EQ(make(HKEY_CLASSES_ROOT, "CLSID\\x"), ERROR_SUCCESS);
  EXPECT_TRUE(w32::registry::key_exists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\CLSID\\x"));
}

}  // namespace
