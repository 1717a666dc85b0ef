/*
 * Keys owned by the system: on 2000 they are deleted only after RegSetKeySecurity has given the
 * administrators a list that lets them, as the uninstaller does for the camera's device keys;
 * on 98 and Me the mark changes nothing. Also the descriptors RegGetKeySecurity returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registry_test_util.h"
#include "w32/advapi.h"
#include "w32/kernel.h"
#include "w32/registry_admin.h"
#include "w32test/fresh_machine.h"

using w32::registry::key_exists;
using w32::registry::mark_system_owned;

namespace {

constexpr const char* kDevice =
    "System\\CurrentControlSet\\Enum\\USB\\Vid_05a9&Pid_0511\\5&20d06fa8&0&1";

// An absolute descriptor whose list grants full control to the given identities, built the
// way the installer builds it.
class Descriptor {
 public:
  // Each inner vector holds the sub-authorities of one identity, eight at most, and adds one entry
  // with the shared mask and type. An empty outer vector leaves a list without entries, which
  // grants nothing. The checks are EXPECTs because a constructor cannot use ASSERT, which returns
  // from the function.
  explicit Descriptor(std::vector<std::vector<DWORD>> sub_authorities, BYTE authority = 5,
                      DWORD mask = KEY_ALL_ACCESS, BYTE ace = ACCESS_ALLOWED_ACE_TYPE) {
    EXPECT_TRUE(InitializeSecurityDescriptor(&sd_, SECURITY_DESCRIPTOR_REVISION));
    EXPECT_TRUE(InitializeAcl(reinterpret_cast<PACL>(acl_), sizeof acl_, ACL_REVISION));
    // The authority is a six-byte number with its highest byte first, so a small value such as 5
    // goes in the last byte.
    SID_IDENTIFIER_AUTHORITY auth = {{0, 0, 0, 0, 0, authority}};
    for (const auto& subs : sub_authorities) {
      PSID sid = nullptr;
      // AllocateAndInitializeSid has eight sub-authority parameters whatever the count, so the
      // unused ones are filled with zeros.
      DWORD s[8] = {};
      for (size_t i = 0; i < subs.size(); ++i) s[i] = subs[i];
      EXPECT_TRUE(AllocateAndInitializeSid(&auth, static_cast<BYTE>(subs.size()), s[0], s[1], s[2],
                                           s[3], s[4], s[5], s[6], s[7], &sid));
      if (ace == ACCESS_ALLOWED_ACE_TYPE)
        EXPECT_TRUE(AddAccessAllowedAce(reinterpret_cast<PACL>(acl_), ACL_REVISION, mask, sid));
      else
        EXPECT_TRUE(AddAccessDeniedAce(reinterpret_cast<PACL>(acl_), ACL_REVISION, mask, sid));
      // Adding the entry copied the identity into the list, so it can be freed straight away.
      FreeSid(sid);
    }
    // The descriptor keeps a pointer to acl_ and not a copy. What get() returns is good only while
    // this object lives, and a copied object would still point at the first one's list.
    EXPECT_TRUE(SetSecurityDescriptorDacl(&sd_, TRUE, reinterpret_cast<PACL>(acl_), FALSE));
  }
  PSECURITY_DESCRIPTOR get() { return &sd_; }

 private:
  SECURITY_DESCRIPTOR sd_;
  // An ACL has to start on a 4-byte boundary. The room is ample: an 8-byte header, 24 bytes for
  // the administrators' entry and 20 for the system's make 52.
  alignas(4) BYTE acl_[256];
};

const std::vector<DWORD> kAdmins = {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS};
const std::vector<DWORD> kSystem = {SECURITY_LOCAL_SYSTEM_RID};

// Opens the key with just the rights asked for, so a test can see what a handle with those rights
// may do. Errors from the open and from the set come back the same way, and the caller cannot tell
// which step failed.
LONG set_security(const char* path, REGSAM access, PSECURITY_DESCRIPTOR sd) {
  HKEY key;
  LONG rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, access, &key);
  if (rc != ERROR_SUCCESS) return rc;
  rc = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, sd);
  RegCloseKey(key);
  return rc;
}

TEST(RegistrySecurity, SystemKeyIsDeletedOnlyAfterItsListIsReplaced) {
  w32test::FreshMachine machine("win2000");
  ASSERT_EQ(mark_system_owned(HKEY_LOCAL_MACHINE, kDevice), ERROR_SUCCESS);
  EXPECT_TRUE(w32::registry::is_system_owned(HKEY_LOCAL_MACHINE, kDevice));
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, kDevice), ERROR_ACCESS_DENIED);

  Descriptor full({kAdmins, kSystem});
  EXPECT_EQ(set_security(kDevice, KEY_READ, full.get()), ERROR_ACCESS_DENIED)
      << "rewriting the list needs WRITE_DAC";
  // The refused call must have left the list as it was, so the delete is still denied.
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, kDevice), ERROR_ACCESS_DENIED);

  for (REGSAM access : {static_cast<REGSAM>(WRITE_DAC), static_cast<REGSAM>(KEY_ALL_ACCESS)}) {
    SCOPED_TRACE(access);
    // Marking the key again puts the system's list back. Without it the second round would start
    // from the list the first one set and prove nothing about its own access mask.
    ASSERT_EQ(mark_system_owned(HKEY_LOCAL_MACHINE, kDevice), ERROR_SUCCESS);
    EXPECT_FALSE(w32::registry::administrators_may_delete(HKEY_LOCAL_MACHINE, kDevice));
    EXPECT_EQ(set_security(kDevice, access, full.get()), ERROR_SUCCESS);
    EXPECT_TRUE(w32::registry::administrators_may_delete(HKEY_LOCAL_MACHINE, kDevice));
  }
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, kDevice), ERROR_SUCCESS);
  EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, kDevice));
}

// One row changes one thing about the list: who is named, which rights are given, or whether the
// entry allows or denies. The delete that follows shows whether this opened the key.
TEST(RegistrySecurity, OnlyAListThatGrantsTheAdministratorsDeleteOpensTheKey) {
  struct Case {
    const char* what;
    std::vector<std::vector<DWORD>> who;
    BYTE authority;
    DWORD mask;
    BYTE ace;
    bool deletable;
  };
  // KEY_READ lacks the delete right, while KEY_ALL_ACCESS includes it and GENERIC_ALL has to be
  // taken as including it. The row for everyone needs authority 1, because that identity does not
  // belong to authority 5 like the others.
  const Case cases[] = {
      {"system only", {kSystem}, 5, KEY_ALL_ACCESS, ACCESS_ALLOWED_ACE_TYPE, false},
      {"admins read", {kAdmins}, 5, KEY_READ, ACCESS_ALLOWED_ACE_TYPE, false},
      {"admins generic all", {kAdmins}, 5, GENERIC_ALL, ACCESS_ALLOWED_ACE_TYPE, true},
      {"admins delete", {kAdmins}, 5, DELETE, ACCESS_ALLOWED_ACE_TYPE, true},
      {"everyone full", {{SECURITY_WORLD_RID}}, 1, KEY_ALL_ACCESS, ACCESS_ALLOWED_ACE_TYPE, true},
      {"admins denied", {kAdmins}, 5, DELETE, ACCESS_DENIED_ACE_TYPE, false},
      {"empty list", {}, 5, 0, ACCESS_ALLOWED_ACE_TYPE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new machine for each row keeps the list or the deletion of one case from reaching the
    // next.
    w32test::FreshMachine machine("win2000");
    ASSERT_EQ(mark_system_owned(HKEY_LOCAL_MACHINE, kDevice), ERROR_SUCCESS);
    Descriptor d(c.who, c.authority, c.mask, c.ace);
    ASSERT_EQ(set_security(kDevice, WRITE_DAC, d.get()), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, kDevice),
              c.deletable ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
  }

  // A descriptor without a list at all (or with a null one) lets everyone do everything.
  w32test::FreshMachine machine("win2000");
  ASSERT_EQ(mark_system_owned(HKEY_LOCAL_MACHINE, kDevice), ERROR_SUCCESS);
  SECURITY_DESCRIPTOR null_dacl;
  ASSERT_TRUE(InitializeSecurityDescriptor(&null_dacl, SECURITY_DESCRIPTOR_REVISION));
  // The list is flagged as present but is null, which is the opposite of the "empty list" row
  // above: null grants everything, an empty list grants nothing.
  ASSERT_TRUE(SetSecurityDescriptorDacl(&null_dacl, TRUE, nullptr, FALSE));
  ASSERT_EQ(set_security(kDevice, WRITE_DAC, &null_dacl), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, kDevice), ERROR_SUCCESS);
}

TEST(RegistrySecurity, UninstallerOpensUpThenDeletesTheDeviceInstanceKeys) {
  // The device instance keys and their three subkeys belong to the system. The uninstaller's
  // first pass rewrites each one's list, the second deletes the subkeys and then the instance.
  w32test::FreshMachine machine("win2000");
  const std::string base = "SYSTEM\\ControlSet001\\Enum\\USB\\Vid_05a9&Pid_0511\\5&20d06fa8&0&";
  // The subkeys come first and the empty part, the instance key itself, last. On 2000 a key with
  // subkeys cannot be deleted, so the second pass depends on this order.
  const char* parts[] = {"\\Control", "\\Device Parameters", "\\LogConf", ""};
  for (int j : {1, 2})
    for (const char* p : parts)
      ASSERT_EQ(mark_system_owned(HKEY_LOCAL_MACHINE, (base + std::to_string(j) + p).c_str()),
                ERROR_SUCCESS);
  const std::string first = base + "1";
  // LogConf has no subkeys, so the refusal comes from its list and not from the rule about
  // children.
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, (first + "\\LogConf").c_str()), ERROR_ACCESS_DENIED);

  Descriptor full({kAdmins, kSystem});
  // The passes try the numbers 0 to 19 although only 1 and 2 exist. Of the 80 calls in a pass, 8
  // meet a key; the rest fail on a missing one, which is why the results are not looked at.
  for (int j = 0; j < 20; ++j)
    for (const char* p : parts)
      set_security((base + std::to_string(j) + p).c_str(), WRITE_DAC, full.get());
  for (int j = 0; j < 20; ++j)
    for (const char* p : parts)
      RegDeleteKeyA(HKEY_LOCAL_MACHINE, (base + std::to_string(j) + p).c_str());
  EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, first.c_str()));
  EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, (base + "2").c_str()));
  // Only the instances were deleted, so the key that held them stays.
  EXPECT_TRUE(
      key_exists(HKEY_LOCAL_MACHINE, "SYSTEM\\ControlSet001\\Enum\\USB\\Vid_05a9&Pid_0511"));
}

// RegSetKeySecurity and RegGetKeySecurity answer ERROR_CALL_NOT_IMPLEMENTED on these platforms, so
// no list could ever be replaced. The deletes have to succeed with the mark still in place.
TEST(RegistrySecurity, NinetyEightAndMeIgnoreTheMarkAndHaveNoKeySecurity) {
  for (const char* version : {"win98", "winme"}) {
    SCOPED_TRACE(version);
    w32test::FreshMachine machine(version);
    ASSERT_EQ(mark_system_owned(HKEY_LOCAL_MACHINE, kDevice), ERROR_SUCCESS);
    ASSERT_EQ(mark_system_owned(HKEY_LOCAL_MACHINE, "Enum\\USB\\VID_05A9&PID_0511"), ERROR_SUCCESS);
    Descriptor full({kAdmins});
    HKEY key;
    ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, kDevice, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, full.get()),
              ERROR_CALL_NOT_IMPLEMENTED);
    DWORD size = 0;
    EXPECT_EQ(RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, nullptr, &size),
              ERROR_CALL_NOT_IMPLEMENTED);
    RegCloseKey(key);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, kDevice), ERROR_SUCCESS);
    // The marked key lies below Enum\USB, so this also shows that a mark deeper in the tree does
    // not stop the delete.
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Enum\\USB"), ERROR_SUCCESS) << "whole tree";
  }
}

TEST(RegistrySecurity, GetKeySecurityReturnsTheListLastSet) {
  w32test::FreshMachine machine("win2000");
  ASSERT_EQ(mark_system_owned(HKEY_LOCAL_MACHINE, kDevice), ERROR_SUCCESS);
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDevice, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  DWORD size = 0;
  // A null buffer of size 0 is how the needed size is asked for: the call fails but fills in size,
  // and the second call passes a buffer of that length.
  ASSERT_EQ(RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, nullptr, &size),
            ERROR_INSUFFICIENT_BUFFER);
  ASSERT_GT(size, sizeof(SECURITY_DESCRIPTOR_RELATIVE));
  std::vector<BYTE> before(size);
  ASSERT_EQ(RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, before.data(), &size), ERROR_SUCCESS);
  BOOL present = FALSE, defaulted = TRUE;
  PACL acl = nullptr;
  // acl points into the buffer just filled, so before has to stay alive while the list is read.
  ASSERT_TRUE(GetSecurityDescriptorDacl(before.data(), &present, &acl, &defaulted));
  ASSERT_TRUE(present);
  ASSERT_TRUE(IsValidAcl(acl));
  EXPECT_EQ(acl->AceCount, 3) << "system, administrators, everyone";

  Descriptor mine({kAdmins});
  ASSERT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, mine.get()), ERROR_SUCCESS);
  // Set back to 0 because it still holds the length of the earlier, longer descriptor.
  size = 0;
  ASSERT_EQ(RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, nullptr, &size),
            ERROR_INSUFFICIENT_BUFFER);
  std::vector<BYTE> after(size);
  ASSERT_EQ(RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, after.data(), &size), ERROR_SUCCESS);
  ASSERT_TRUE(GetSecurityDescriptorDacl(after.data(), &present, &acl, &defaulted));
  // One entry where there were three means that setting a list replaces the old one and does not
  // add to it.
  ASSERT_EQ(acl->AceCount, 1);
  void* ace = nullptr;
  ASSERT_TRUE(GetAce(acl, 0, &ace));
  auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
  EXPECT_EQ(allowed->Mask, static_cast<DWORD>(KEY_ALL_ACCESS));

  // The owner is the system's until someone takes the key; reading it needs READ_CONTROL.
  size = 0;
  RegGetKeySecurity(key, OWNER_SECURITY_INFORMATION, nullptr, &size);
  std::vector<BYTE> owner_sd(size);
  ASSERT_EQ(RegGetKeySecurity(key, OWNER_SECURITY_INFORMATION, owner_sd.data(), &size),
            ERROR_SUCCESS);
  PSID owner = nullptr;
  ASSERT_TRUE(GetSecurityDescriptorOwner(owner_sd.data(), &owner, &defaulted));
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID system = nullptr;
  ASSERT_TRUE(
      AllocateAndInitializeSid(&nt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system));
  // EqualSid compares the contents, as the two pointers differ. The owner lies inside owner_sd, so
  // only the identity allocated here is freed.
  EXPECT_TRUE(EqualSid(owner, system));
  FreeSid(system);
  RegCloseKey(key);
  // KEY_QUERY_VALUE alone does not carry READ_CONTROL, so the handle opens but may not read the
  // security, not even to learn the size.
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDevice, 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, nullptr, &size), ERROR_ACCESS_DENIED);
  RegCloseKey(key);
}

TEST(RegistrySecurity, MalformedDescriptorsAreRefused) {
  w32test::FreshMachine machine("win2000");
  ASSERT_EQ(regtest::make(HKEY_LOCAL_MACHINE, kDevice), ERROR_SUCCESS);
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDevice, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, nullptr), ERROR_INVALID_PARAMETER);
  SECURITY_DESCRIPTOR sd;
  ASSERT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
  // The third and fourth bytes give a size of 16, low byte first, and the next two a count of 3.
  // Only 8 bytes follow the 8-byte header, all zero, so none of the claimed entries has a usable
  // size.
  alignas(4) BYTE acl[16] = {ACL_REVISION, 0, 16, 0, 3, 0, 0, 0};  // claims 3 ACEs, has none
  // The fields are filled in by hand so that the descriptor carries the bad list just as it
  // stands.
  sd.Control = SE_DACL_PRESENT;
  sd.Dacl = reinterpret_cast<PACL>(acl);
  EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &sd), ERROR_INVALID_ACL);
  // The bad list is still attached, yet the error expected now is the descriptor's. The revision
  // therefore has to be checked before the list.
  sd.Revision = 7;
  EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &sd), ERROR_INVALID_SECURITY_DESCR);
  // Adding past the list's room fails instead of writing beyond it.
  alignas(4) BYTE small[12];
  ASSERT_TRUE(InitializeAcl(reinterpret_cast<PACL>(small), sizeof small, ACL_REVISION));
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID everyone = nullptr;
  ASSERT_TRUE(AllocateAndInitializeSid(&world, 1, 0, 0, 0, 0, 0, 0, 0, 0, &everyone));
  // Of the 12 bytes the header takes 8 and leaves 4, while an entry for everyone needs 20: 8 for
  // its header and mask and 12 for the identity.
  EXPECT_FALSE(
      AddAccessAllowedAce(reinterpret_cast<PACL>(small), ACL_REVISION, KEY_READ, everyone));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALLOTTED_SPACE_EXCEEDED));
  FreeSid(everyone);
  RegCloseKey(key);
}

}  // namespace
