/*
 * The still-image registration and the removal passes: class entry 0002 after 0000 and 0001,
 * the second installation finding "Flg", the full ENUM list, the root device of an earlier
 * installation reused in 2000 mode; the INF and PNF pairs, the 511plus rule, a root device
 * without a Driver value, Registered Applications keeping others' values, another maker's
 * "Vid_05" kept, trees deleted deepest first.
 */
#include "registration/still_image_registration.h"
#include "removal/removal.h"
#include "setup_test_support.h"
#include "w32/registry_admin.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

namespace {

using namespace setup_test;
const HKEY HKLM = HKEY_LOCAL_MACHINE;
// Ends in a backslash so that a four-digit entry number can be appended directly.
const std::string kClass = "System\\CurrentControlSet\\Services\\Class\\Image\\";
const std::string kApps =
    "Software\\Microsoft\\Windows\\CurrentVersion\\StillImage\\Registered Applications";

class RegistrationTest : public SetupTest {};

// Entries 0000 and 0001 are taken, so the first run must write 0002. The second run must recognise
// that entry by its "Flg" value instead of going on to 0003.
TEST_P(RegistrationTest, ANewClassEntryFollowsOthersAndASecondInstallFindsIt) {
  set_sz(HKLM, kClass + "0000", "DriverDesc", "Scanner A");
  set_sz(HKLM, kClass + "0001", "DriverDesc", "Scanner B");
  set_sz(HKLM, kApps, "Other Scanner", "C:\\OTHER.EXE");
  set_sz(HKLM, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Other", "x");
  // Two entries under the same section: only the sticpl.cpl line may go, and its neighbour must
  // stay.
  machine_.write_file("C:\\WINDOWS\\control.ini",
                      "[don't load]\r\nsticpl.cpl=no\r\nother.cpl=no\r\n");
  setup::RegisterStillImageDevice();
  EXPECT_EQ(get_sz(HKLM, kClass + "0002", "Flg"), "1");
  EXPECT_EQ(get_sz(HKLM, kClass + "0002", "PropertyPages"), "omcamcpl.cpl ,EnumStiPropPages");
  EXPECT_EQ(get_sz(HKLM, kClass + "0002\\Events\\NewPicture", ""), "New Picture Captured");
  // The two lists are numbered independently: the root device is the first of its list, 0000,
  // while its Driver value points at class entry 0002.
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
  // The COM class, Twacker.ini and the OMSCAN key were deleted just before, so what exists after
  // this call was written by the second run and not left over from the first.
  setup::RegisterStillImageDevice();
  EXPECT_FALSE(has_key(HKLM, kClass + "0003"));
  EXPECT_FALSE(
      has_key(HKEY_CLASSES_ROOT, "CLSID\\{C3A80962-28B1-11D1-ACAD-00A02438AD48}\\InProcServer32"));
  EXPECT_FALSE(exists("C:\\WINDOWS\\Twacker.ini"));
  // Unlike the COM class and the ini file, the service key is written again on a repeated run.
  EXPECT_TRUE(has_key(HKLM, "System\\CurrentControlSet\\Services\\OMSCAN"));
  // In 2000 mode the device 0000 is used again. In 98 mode a second device, 0001, is added, and it
  // shares class entry 0002 with the first.
  if (win2000()) {
    EXPECT_FALSE(has_key(HKLM, "Enum\\Root\\Image\\0001")) << "the earlier entry is reused";
  } else {
    EXPECT_EQ(get_sz(HKLM, "Enum\\Root\\Image\\0001", "Driver"), "Image\\0002");
  }
  EXPECT_EQ(get_sz(HKLM, kApps, "Other Scanner"), "C:\\OTHER.EXE");
}

// All ten numbers from 0000 to 0009 are occupied by other hardware, which leaves no place for a
// root device.
TEST_P(RegistrationTest, AFullEnumListIsReportedAndEndsTheRegistration) {
  for (int n = 0; n <= 9; ++n)
    set_sz(HKLM, "Enum\\Root\\Image\\000" + std::to_string(n), "HardwareID", "OTHER");
  // Makes the applications key exist, so the later check shows that the value is missing and not
  // merely its key.
  set_sz(HKLM, kApps, "Other Scanner", "C:\\OTHER.EXE");
  w32test::Responders r;
  std::string text;
  // The responder must be in place before the registration starts, because the message box holds
  // that call until it is answered. The text is read before the click, while the box still exists.
  r.when("#32770", "", [&](HWND box) {
    text = box_text(box);
    w32test::click_button(box, IDOK);
  });
  setup::RegisterStillImageDevice();
  EXPECT_EQ(text, "The ENUM list is full, can't add new driver");
  EXPECT_FALSE(has_value(HKLM, kApps, "USB Still Image Device"));
  EXPECT_FALSE(has_key(HKLM, "System\\CurrentControlSet\\Services\\OMSCAN"));
  // The class entry is written before the search for a free root device, so it remains although
  // the registration ends early. The application value and the service key belong to the later
  // steps and are absent.
  EXPECT_EQ(get_sz(HKLM, kClass + "0000", "Flg"), "1");
}

class RemovalTest : public SetupTest {};

// Three cases: oem3 carries exactly the listed name, oem4 has it inside a longer one, and oem5 has
// no TwainDsName but a 511plus line. The first sweep takes only the exact match; oem5 is left to
// the registry sweep.
TEST_P(RemovalTest, TheInfSweepDeletesListedDataSourcesWithTheirPrecompiledForms) {
  machine_.write_file("C:\\WINDOWS\\INF\\oem3.inf",
                      "[Strings]\r\nTwainDsName=\"Skivra-USB 300\"\r\n");
  machine_.write_file("C:\\WINDOWS\\INF\\oem3.PNF", "pnf");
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
  EXPECT_EQ(exists("C:\\WINDOWS\\INF\\oem5.inf"), !win2000()) << "the 511plus rule is 2000's";
  // The 511plus rule deletes the INF alone, so this PNF stays in both modes, unlike that of oem3.
  EXPECT_TRUE(exists("C:\\WINDOWS\\INF\\oem5.PNF"));
}

TEST_P(RemovalTest, RegistrySweepsTakeOnlyThisCamerasEntries) {
  // The root devices are looked for under a different key in each mode, so the test entry has to
  // be planted where that mode's sweep reads.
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
  // Vid_05ab differs from Vid_05a9 only in its last digit, so a match on a shorter prefix such as
  // "Vid_05" would delete this device too.
  set_sz(HKLM, "SYSTEM\\ControlSet001\\Enum\\USB\\Vid_05ab&Pid_1234\\Inst", "x", "1");
  set_sz(HKLM, "SYSTEM\\CurrentControlSet\\Services\\OVT518\\Enum", "x", "1");
  set_sz(HKLM, "SYSTEM\\CurrentControlSet\\Services\\Other", "x", "1");
  // Marks the deepest key as the system's in 2000 mode; the sweep still has to remove the whole
  // device above it.
  if (win2000())
    w32::registry::mark_system_owned(
        HKLM, "SYSTEM\\ControlSet001\\Enum\\USB\\Vid_05a9&Pid_0511\\Inst\\Control");
  // The install-time pass runs first and by itself, so the loss of the root device is checked
  // before the uninstall sweep can have any part in it.
  setup::RemoveOlderDriversAtInstall();
  EXPECT_FALSE(has_key(HKLM, root_base + "0003"));
  EXPECT_TRUE(has_key(HKLM, kClass + "0000"));
  setup::UninstallRegistrySweep();
  EXPECT_EQ(get_sz(HKLM, kApps, "Other Scanner"), "C:\\OTHER.EXE");
  // This value goes in 98 mode only, whereas "USB Still Image Device" below goes in both.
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

// The first tree has branches of unequal depth, A\B and C, and must vanish with its top key. A key
// that does not exist gives false and not success.
TEST_P(RemovalTest, TreeDeletionEndsWhenASubkeyCannotGo) {
  set_sz(HKLM, "SOFTWARE\\T\\A\\B", "x", "1");
  set_sz(HKLM, "SOFTWARE\\T\\C", "x", "1");
  EXPECT_TRUE(setup::DeleteTree(HKLM, "SOFTWARE\\T", win2000()));
  EXPECT_FALSE(has_key(HKLM, "SOFTWARE\\T"));
  EXPECT_FALSE(setup::DeleteTree(HKLM, "SOFTWARE\\Missing", win2000()));
  // A subkey name longer than the sweep reads cannot be taken: the tree stops, it does not
  // spin on the same subkey.
  const std::string long_name(300, 'k');
  HKEY k = nullptr;
  // The 300-character name is beyond the 255 that Windows documents for a key name, so the
  // creation may be refused; the check is then skipped.
  if (::RegCreateKeyExA(HKLM, ("SOFTWARE\\U\\" + long_name).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &k, nullptr) == ERROR_SUCCESS) {
    ::RegCloseKey(k);
    bool deleted = setup::DeleteTree(HKLM, "SOFTWARE\\U", win2000());
    // In 2000 mode the subkeys must go first, so one that cannot be read makes the result false.
    // In 98 mode no subkey name has to be read.
    EXPECT_EQ(deleted, !win2000()) << "98 deletes the whole tree with its top key";
  }
}

// Each test runs once per string; win2000() compares that string, and ModeName puts it in the
// test's name.
INSTANTIATE_TEST_SUITE_P(Modes, RegistrationTest, ::testing::Values("win98", "win2000"), ModeName);
INSTANTIATE_TEST_SUITE_P(Modes, RemovalTest, ::testing::Values("win98", "win2000"), ModeName);

}  // namespace
