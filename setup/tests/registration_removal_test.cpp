/*
 * The still-image registration and the removal passes: class entry 0002 after 0000 and 0001,
 * the second installation finding "Flg", the full ENUM list, the root device of an earlier
 * installation reused in 2000 mode; the INF and PNF pairs, the 511plus rule, a root device
 * without a Driver value, Registered Applications keeping others' values, another maker's
 * "Vid_05" kept, trees deleted deepest first; keys that stay keep other products' subkeys and
 * their own access lists.
 */
#include <map>

#include "registration/still_image_registration.h"
#include "removal/removal.h"
#include "setup_test_support.h"
#include "w32/registry_admin.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

namespace {

using namespace setup_test;
const HKEY HKLM = HKEY_LOCAL_MACHINE;
// Ends in a backslash so that a four-digit entry number can be appended directly, as in kClass +
// "0002"; kApps has none because the tests use it whole, as a key with named values.
const std::string kClass = "System\\CurrentControlSet\\Services\\Class\\Image\\";
const std::string kApps =
    "Software\\Microsoft\\Windows\\CurrentVersion\\StillImage\\Registered Applications";

// Adds nothing to the shared fixture; the separate name gives the registration cases their own
// suite, which has to be instantiated for both modes at the end.
class RegistrationTest : public SetupTest {};

// Registers twice on one machine state. What is deleted between the two runs, and whether it comes
// back, tells the steps done once from those repeated on each install.
TEST_P(RegistrationTest, ANewClassEntryFollowsOthersAndASecondInstallFindsIt) {
  // Entries 0000 and 0001 are taken and neither carries "Flg", so the new entry has to be 0002 and
  // neither can pass for an earlier installation.
  set_sz(HKLM, kClass + "0000", "DriverDesc", "Scanner A");
  set_sz(HKLM, kClass + "0001", "DriverDesc", "Scanner B");
  set_sz(HKLM, kApps, "Other Scanner", "C:\\OTHER.EXE");
  set_sz(HKLM, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Other", "x");
  // One line that has to go and a neighbour that has to stay, to show that the section is edited
  // and not dropped whole.
  machine_.write_file("C:\\WINDOWS\\control.ini",
                      "[don't load]\r\nsticpl.cpl=no\r\nother.cpl=no\r\n");
  setup::RegisterStillImageDevice();
  EXPECT_EQ(get_sz(HKLM, kClass + "0002", "Flg"), "1");
  EXPECT_EQ(get_sz(HKLM, kClass + "0002", "PropertyPages"), "omcamcpl.cpl ,EnumStiPropPages");
  EXPECT_EQ(get_sz(HKLM, kClass + "0002\\Events\\NewPicture", ""), "New Picture Captured");
  // The two numberings are independent: root device 0000 is the first of its list, yet its Driver
  // value names class entry 0002, and that value is the link between them.
  EXPECT_EQ(get_sz(HKLM, "Enum\\Root\\Image\\0000", "Driver"), "Image\\0002");
  EXPECT_EQ(get_sz(HKEY_CLASSES_ROOT,
                   "CLSID\\{C3A80962-28B1-11D1-ACAD-00A02438AD48}\\InProcServer32", ""),
            "C:\\WINDOWS\\SYSTEM\\omcamusd.dll");
  EXPECT_EQ(get_sz(HKLM, kApps, "USB Still Image Device"),
            "C:\\WINDOWS\\omcamcap.exe /StiDevice:%1 /StiEvent:%2");
  EXPECT_EQ(get_sz(HKLM, "System\\CurrentControlSet\\Services\\OMSCAN", "Group"), "Base");
  std::string ini = machine_.read_file("C:\\WINDOWS\\control.ini");
  EXPECT_EQ(ini.find("sticpl.cpl"), std::string::npos);
  EXPECT_NE(ini.find("other.cpl=no"), std::string::npos);

  // The second installation: no new class entry, COM class, log-on entries or TWAIN ini entry.
  ::RegDeleteKeyA(HKEY_CLASSES_ROOT,
                  "CLSID\\{C3A80962-28B1-11D1-ACAD-00A02438AD48}\\InProcServer32");
  ::DeleteFileA("C:\\WINDOWS\\Twacker.ini");
  ::RegDeleteKeyA(HKLM, "System\\CurrentControlSet\\Services\\OMSCAN");
  setup::RegisterStillImageDevice();
  EXPECT_FALSE(has_key(HKLM, kClass + "0003"));
  EXPECT_FALSE(
      has_key(HKEY_CLASSES_ROOT, "CLSID\\{C3A80962-28B1-11D1-ACAD-00A02438AD48}\\InProcServer32"));
  EXPECT_FALSE(exists("C:\\WINDOWS\\Twacker.ini"));
  // The service key was deleted along with the others but is written again, so this step does not
  // depend on whether "Flg" was found.
  EXPECT_TRUE(has_key(HKLM, "System\\CurrentControlSet\\Services\\OMSCAN"));
  if (win2000()) {
    EXPECT_FALSE(has_key(HKLM, "Enum\\Root\\Image\\0001")) << "the earlier entry is reused";
  } else {
    // In 98 mode a second root device is added, and it points to the same class entry 0002 as the
    // first.
    EXPECT_EQ(get_sz(HKLM, "Enum\\Root\\Image\\0001", "Driver"), "Image\\0002");
  }
  EXPECT_EQ(get_sz(HKLM, kApps, "Other Scanner"), "C:\\OTHER.EXE");
}

TEST_P(RegistrationTest, AFullEnumListIsReportedAndEndsTheRegistration) {
  // A single digit after "000" gives the ten keys 0000 to 0009. All hold a foreign HardwareID, so
  // there is neither a free number nor an entry to reuse.
  for (int n = 0; n <= 9; ++n)
    set_sz(HKLM, "Enum\\Root\\Image\\000" + std::to_string(n), "HardwareID", "OTHER");
  set_sz(HKLM, kApps, "Other Scanner", "C:\\OTHER.EXE");
  w32test::Responders r;
  std::string text;
  // The answer has to be in place before the call, because the message box holds up the
  // registration until OK is pressed.
  r.when("#32770", "", [&](HWND box) {
    text = box_text(box);
    w32test::click_button(box, IDOK);
  });
  setup::RegisterStillImageDevice();
  EXPECT_EQ(text, "The ENUM list is full, can't add new driver");
  // The registered application and the service are missing while the class entry has its "Flg":
  // the class entry is written before the ENUM list is searched, and the failure does not take it
  // back.
  EXPECT_FALSE(has_value(HKLM, kApps, "USB Still Image Device"));
  EXPECT_FALSE(has_key(HKLM, "System\\CurrentControlSet\\Services\\OMSCAN"));
  EXPECT_EQ(get_sz(HKLM, kClass + "0000", "Flg"), "1");
}

class RemovalTest : public SetupTest {};

TEST_P(RemovalTest, TheInfSweepDeletesListedDataSourcesWithTheirPrecompiledForms) {
  machine_.write_file("C:\\WINDOWS\\INF\\oem3.inf",
                      "[Strings]\r\nTwainDsName=\"Skivra-USB 300\"\r\n");
  machine_.write_file("C:\\WINDOWS\\INF\\oem3.PNF", "pnf");
  // The product's name stands inside a longer one. The file and its PNF have to survive, so the
  // data source name must match as a whole and not as a substring.
  machine_.write_file("C:\\WINDOWS\\INF\\oem4.inf",
                      "[Strings]\r\nTwainDsName=\"My Skivra-USB 300 clone\"\r\n");
  machine_.write_file("C:\\WINDOWS\\INF\\oem4.PNF", "pnf");
  machine_.write_file(
      "C:\\WINDOWS\\INF\\oem5.inf",
      "[Strings]\r\n511plus=\"Driver OmniVision\\Dual Mode USB Camera Plus (x)\"\r\n");
  machine_.write_file("C:\\WINDOWS\\INF\\oem5.PNF", "pnf");
  ::SetFileAttributesA("C:\\WINDOWS\\INF\\oem3.inf", FILE_ATTRIBUTE_READONLY);
  setup::UninstallInfSweep();
  EXPECT_FALSE(exists("C:\\WINDOWS\\INF\\oem3.inf")) << "read-only is cleared first";
  EXPECT_FALSE(exists("C:\\WINDOWS\\INF\\oem3.PNF"));
  EXPECT_TRUE(exists("C:\\WINDOWS\\INF\\oem4.inf"));
  EXPECT_TRUE(exists("C:\\WINDOWS\\INF\\oem4.PNF"));
  setup::UninstallRegistrySweep();
  // Compares presence with the mode: gone in 2000, still there in 98. The PNF beside it stays in
  // both, unlike that of oem3, which goes with its INF.
  EXPECT_EQ(exists("C:\\WINDOWS\\INF\\oem5.inf"), !win2000()) << "the 511plus rule is 2000's";
  EXPECT_TRUE(exists("C:\\WINDOWS\\INF\\oem5.PNF"));
}

TEST_P(RemovalTest, RegistrySweepsTakeOnlyThisCamerasEntries) {
  // The root devices are looked for in a different branch in each mode, so the entry is planted
  // where that mode's pass reads.
  const std::string root_base =
      win2000() ? "System\\ControlSet001\\Services\\class\\Image\\" : "Enum\\Root\\Image\\";
  // A root device without a Driver value: deleted, no class entry touched.
  set_sz(HKLM, root_base + "0003", "HardwareID", "OMSCAN");
  set_sz(HKLM, kClass + "0000", "DriverDesc", "Another scanner");
  set_sz(HKLM, kApps, "Other Scanner", "C:\\OTHER.EXE");
  set_sz(HKLM, kApps, "WDM Still Image Capture", "C:\\OLD.EXE");
  set_sz(HKLM, kApps, "USB Still Image Device", "C:\\WINDOWS\\omcamcap.exe");
  // The chip vendor's devices and another maker's.
  set_sz(HKLM, "SYSTEM\\ControlSet001\\Enum\\USB\\Vid_05a9&Pid_0511\\Inst\\Control", "x", "1");
  // Shares "Vid_05a" with the camera's Vid_05a9 and differs only in the last digit, so a match on
  // a shortened vendor number would wrongly take it.
  set_sz(HKLM, "SYSTEM\\ControlSet001\\Enum\\USB\\Vid_05ab&Pid_1234\\Inst", "x", "1");
  set_sz(HKLM, "SYSTEM\\CurrentControlSet\\Services\\OVT518\\Enum", "x", "1");
  set_sz(HKLM, "SYSTEM\\CurrentControlSet\\Services\\Other", "x", "1");
  // Only the deepest key is given to the system. As deletion starts there, the sweep has to gain
  // access to it before any key above can go.
  if (win2000())
    w32::registry::mark_system_owned(
        HKLM, "SYSTEM\\ControlSet001\\Enum\\USB\\Vid_05a9&Pid_0511\\Inst\\Control");
  // The install-time pass runs alone first, so the checks right after it show that this pass, not
  // the uninstall sweep, removed the root device.
  setup::RemoveOlderDriversAtInstall();
  EXPECT_FALSE(has_key(HKLM, root_base + "0003"));
  EXPECT_TRUE(has_key(HKLM, kClass + "0000"));
  setup::UninstallRegistrySweep();
  EXPECT_EQ(get_sz(HKLM, kApps, "Other Scanner"), "C:\\OTHER.EXE");
  EXPECT_EQ(has_value(HKLM, kApps, "WDM Still Image Capture"), win2000()) << "98 removes it";
  EXPECT_FALSE(has_value(HKLM, kApps, "USB Still Image Device"));
  EXPECT_FALSE(has_key(HKLM, "SYSTEM\\ControlSet001\\Enum\\USB\\Vid_05a9&Pid_0511"))
      << "a three-level tree goes, deepest first (2000 deletes leaves only)";
  EXPECT_TRUE(has_key(HKLM, "SYSTEM\\ControlSet001\\Enum\\USB\\Vid_05ab&Pid_1234\\Inst"));
  EXPECT_FALSE(has_key(HKLM, "SYSTEM\\CurrentControlSet\\Services\\OVT518"));
  EXPECT_TRUE(has_key(HKLM, "SYSTEM\\CurrentControlSet\\Services\\Other"));
  EXPECT_TRUE(has_key(HKLM, kClass + "0000"));
  EXPECT_NE(machine_.read_file("C:\\WINDOWS\\system.ini").find("MsVideo.Tavro="),
            std::string::npos);
}

TEST_P(RemovalTest, TreeDeletionEndsWhenASubkeyCannotGo) {
  set_sz(HKLM, "SOFTWARE\\T\\A\\B", "x", "1");
  set_sz(HKLM, "SOFTWARE\\T\\C", "x", "1");
  EXPECT_TRUE(setup::DeleteTree(HKLM, "SOFTWARE\\T", win2000()));
  EXPECT_FALSE(has_key(HKLM, "SOFTWARE\\T"));
  // A missing key also returns false, so the result alone does not tell "not there" from "could
  // not be deleted".
  EXPECT_FALSE(setup::DeleteTree(HKLM, "SOFTWARE\\Missing", win2000()));
  // A subkey name longer than the sweep reads cannot be taken: the tree stops, it does not
  // spin on the same subkey.
  const std::string long_name(300, 'k');
  HKEY k = nullptr;
  // 300 characters exceed the 255 that Windows allows for a key name, so creation may be refused;
  // the check then has no subject and is passed over.
  if (::RegCreateKeyExA(HKLM, ("SOFTWARE\\U\\" + long_name).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &k, nullptr) == ERROR_SUCCESS) {
    ::RegCloseKey(k);
    bool deleted = setup::DeleteTree(HKLM, "SOFTWARE\\U", win2000());
    EXPECT_EQ(deleted, !win2000()) << "98 deletes the whole tree with its top key";
  }
}

// The access list another product gives its keys: the administrators own them, Everyone reads.
void let_everyone_read(const std::string& key) {
  HKEY k = nullptr;
  // WRITE_DAC is the one right needed to replace the list. A failed ASSERT leaves only this
  // helper, not the test that called it.
  ASSERT_EQ(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, WRITE_DAC, &k), ERROR_SUCCESS);
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY, world = SECURITY_WORLD_SID_AUTHORITY;
  PSID admins = nullptr, everyone = nullptr;
  ::AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0,
                             0, 0, 0, &admins);
  ::AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
  // An ACL must be aligned on a DWORD, which a plain byte array does not promise. The space is
  // ample: 8 bytes of header, 24 for the administrators' entry and 20 for Everyone's make 52.
  alignas(8) BYTE bytes[256] = {};
  PACL acl = reinterpret_cast<PACL>(bytes);
  ::InitializeAcl(acl, sizeof bytes, ACL_REVISION);
  ::AddAccessAllowedAce(acl, ACL_REVISION, KEY_ALL_ACCESS, admins);
  ::AddAccessAllowedAce(acl, ACL_REVISION, KEY_READ, everyone);
  // The descriptor only points to the list, so the bytes must outlive the call that sets it. The
  // entries hold copies of the SIDs, which can therefore be freed afterwards.
  SECURITY_DESCRIPTOR sd{};
  ::InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
  ::SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE);
  EXPECT_EQ(::RegSetKeySecurity(k, DACL_SECURITY_INFORMATION, &sd), ERROR_SUCCESS);
  ::FreeSid(admins);
  ::FreeSid(everyone);
  ::RegCloseKey(k);
}

// Returns the raw security descriptor as a string, so that two states of a key can be compared
// with ==. Separate markers stand for a key that cannot be opened and a list that cannot be read.
std::string access_list(const std::string& key) {
  HKEY k = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, READ_CONTROL, &k) != ERROR_SUCCESS)
    return "<no key>";
  std::string bytes(512, '\0');
  DWORD size = static_cast<DWORD>(bytes.size());
  LONG r = ::RegGetKeySecurity(k, DACL_SECURITY_INFORMATION, bytes.data(), &size);
  ::RegCloseKey(k);
  if (r != ERROR_SUCCESS) return "<none>";
  // On success size holds the bytes written; cutting the string there keeps the unused rest of the
  // 512 out of the comparison.
  bytes.resize(size);
  return bytes;
}

TEST_P(RemovalTest, KeysThatStayKeepTheirSubkeysOfOthersAndTheirAccessLists) {
  const std::string vendor = "SOFTWARE\\OMNIVISION";
  set_sz(HKLM, vendor + "\\PC Camera", "Device", "ours");
  set_sz(HKLM, vendor + "\\Other Camera", "Device", "another product's");
  set_sz(HKLM, "SOFTWARE\\OVTRadOziera\\DeviceName", "Name", "ours");
  // The subkey decides the outcome for the Lumora key: 98 deletes the tree, while 2000 takes
  // leaves only and leaves it standing.
  set_sz(HKLM, "SOFTWARE\\KESTRANE\\Lumora\\Settings", "x", "1");
  set_sz(HKLM, "SOFTWARE\\KESTRANE\\Other Program", "x", "1");
  // Device instance keys of the camera: one with nothing else in it, one holding a key
  // another driver added.
  const std::string inst = "SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_05a9&Pid_a511\\5&20d06fa8&0&";
  // Children come before their parents, so no key is handed to the system while keys beneath it
  // are still to be marked.
  for (const std::string& k :
       {inst + "1\\Control", inst + "1", inst + "3\\Control", inst + "3\\Other Driver", inst + "3"})
    w32::registry::mark_system_owned(HKLM, k.c_str());
  std::map<std::string, std::string> before;
  if (win2000()) {
    let_everyone_read(vendor);
    let_everyone_read(vendor + "\\Other Camera");
    // Recorded after the lists were changed and before the sweep. The instance key ending in 3 is
    // included because the sweep must get at its Control subkey and yet leave the key as it was.
    for (const std::string& k : {vendor, vendor + "\\Other Camera", inst + "3"})
      before[k] = access_list(k);
  }
  setup::UninstallRegistrySweep();
  EXPECT_FALSE(has_key(HKLM, vendor + "\\PC Camera"));
  EXPECT_EQ(get_sz(HKLM, vendor + "\\Other Camera", "Device"), "another product's");
  EXPECT_FALSE(has_key(HKLM, "SOFTWARE\\OVTRadOziera")) << "emptied, so it goes";
  EXPECT_TRUE(has_key(HKLM, "SOFTWARE\\KESTRANE\\Other Program"));
  EXPECT_EQ(has_key(HKLM, "SOFTWARE\\KESTRANE\\Lumora"), win2000())
      << "2000 deletes a leaf only, and the settings key has a subkey";
  // What follows concerns ownership and access lists, which 98 does not have.
  if (!win2000()) return;
  EXPECT_FALSE(has_key(HKLM, inst + "1")) << "opened up, then deleted";
  EXPECT_FALSE(has_key(HKLM, inst + "3\\Control"));
  EXPECT_TRUE(has_key(HKLM, inst + "3\\Other Driver"));
  for (const auto& [key, list] : before) EXPECT_EQ(access_list(key), list) << key;
  EXPECT_FALSE(w32::registry::administrators_may_delete(HKLM, (inst + "3").c_str()))
      << "still the system's";
}

TEST_P(RemovalTest, ATreeThatCannotGoGetsItsAccessListBack) {
  if (!win2000()) GTEST_SKIP() << "98 has no access lists";
  // A subkey name as long as the platform allows, one more than the sweep's buffer takes.
  const std::string long_name(255, 'k');
  HKEY k = nullptr;
  ASSERT_EQ(::RegCreateKeyExA(HKLM, ("SOFTWARE\\U\\" + long_name).c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  ::RegCloseKey(k);
  // A list unlike the default one, set before the attempt, so that a restored list can be told
  // from one merely reset.
  let_everyone_read("SOFTWARE\\U");
  const std::string list = access_list("SOFTWARE\\U");
  EXPECT_FALSE(setup::DeleteTree(HKLM, "SOFTWARE\\U", true));
  EXPECT_EQ(access_list("SOFTWARE\\U"), list);
}

// Each suite needs its own instantiation; without it none of its TEST_P cases would run. The mode
// string is the parameter of every case.
INSTANTIATE_TEST_SUITE_P(Modes, RegistrationTest, ::testing::Values("win98", "win2000"), ModeName);
INSTANTIATE_TEST_SUITE_P(Modes, RemovalTest, ::testing::Values("win98", "win2000"), ModeName);

}  // namespace
