/*
 * The uninstaller's two removal passes: the INF sweep (precompiled forms first, because the
 * test reads the INF files the second round deletes) and the registry sweep.
 *
 * The series of sweeps walks subkeys by index while deleting and repeats ten times to catch
 * what an index walk skips. Besides them, the two shared registrations are cleaned of this
 * camera's entries only: the value this product wrote below "Registered Applications", and the
 * image class entries whose driver is this product's still-image driver.
 *
 * Nothing here takes what is not this product's: the chip vendor's SOFTWARE keys lose only the
 * subkeys named here and go themselves only when empty (98 would delete them with whatever
 * other product keeps its settings there), and an access list is rewritten only for a key
 * about to be deleted, coming back when the key stays.
 */
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "afx/afxwin.h"
#include "app/message_pump.h"
#include "app/setup_app.h"
#include "copy/copy_list.h"
#include "removal/removal.h"
#include "removal/removal_common.h"
#include "res/resource_ids.h"
#include "w32/kernel.h"

namespace setup {
namespace {

// Removes the camera drivers' INF files and registry entries for the uninstaller.
// UninstallInfSweep picks numbered INF files by comparing their data source name with the listed
// ones. UninstallRegistrySweep first deletes fixed keys for the platform mode, then repeats
// RunSweepSeries, which matches by prefix, and ends with CleanSharedRegistrations, which matches
// exact values. Failed deletions are passed over in silence, and the registry sweep needs the
// application object for its mode flag.
bool IsListedDataSource(const std::string& name) {
  for (const std::string& n : TwainDataSourceNames())
    if (n == name) return true;
  return false;
}

// A missing file, section or key gives an empty string, which equals none of the listed names. The
// file needs its full path, since a bare name would be looked for in the Windows folder.
std::string InfValue(const std::string& file, const char* key) {
  char buf[256] = {};
  ::GetPrivateProfileStringA("Strings", key, "", buf, sizeof buf, file.c_str());
  return buf;
}

// Case counts here, although the registry itself ignores it: "VID_05A9" and "Vid_05a9" are
// different prefixes. An empty name matches none of the prefixes used below.
bool StartsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// Deletes HKLM key base + i, numbered as the sweeps number, when value `name` begins with
// `prefix`.
void DeleteNumberedWhenValueBegins(const char* base, int count, const char* name,
                                   const char* prefix, size_t prefix_length) {
  for (int i = 0; i < count; ++i) {
    std::string key = NumberedKey(base, i);
    HKEY k = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
      continue;
    std::string value;
    bool read = ReadText(k, name, &value);
    ::RegCloseKey(k);
    if (read && value.compare(0, prefix_length, std::string(prefix, prefix_length)) == 0)
      DeleteKeyIfOpens(key);
  }
}

void RunSweepSeries(bool win2000) {
  // 1. Enum\USB devices of the chip's vendor.
  for (DWORD i = 0; i <= 9; ++i) {
    std::string name = SubkeyName("Enum\\USB", i);
    if (StartsWith(name, "VID_05A9")) DeleteTree(HKEY_LOCAL_MACHINE, "Enum\\USB\\" + name, win2000);
  }
  // 2. Root image devices of this product.
  DeleteNumberedWhenValueBegins("Enum\\Root\\Image\\", 20, "DeviceDesc", "USB Still", 9);
  // 3. Class entries of another maker's camera on the chip.
  DeleteNumberedWhenValueBegins("System\\CurrentControlSet\\Services\\Class\\Image\\", 20,
                                "DriverDesc", OtherMakerClassPrefix(), 15);
  // 4. The device tree of the control sets.
  for (DWORD i = 0; i <= 9; ++i) {
    std::string name = SubkeyName("SYSTEM\\ControlSet001\\Enum\\USB\\", i);
    if (!StartsWith(name, "Vid_05a9")) continue;
    for (const char* base :
         {"SYSTEM\\ControlSet001\\Enum\\USB\\", "SYSTEM\\ControlSet002\\Enum\\USB\\",
          "SYSTEM\\CurrentControlSet\\Enum\\USB\\"})
      DeleteTree(HKEY_LOCAL_MACHINE, base + name, win2000);
  }
  // 5. Driver services of the chip.
  for (DWORD i = 0; i <= 299; ++i) {
    std::string name = SubkeyName("SYSTEM\\CurrentControlSet\\Services\\", i);
    if (name.empty()) break;
    if (!StartsWith(name, "OVT5")) continue;
    for (const char* base :
         {"SYSTEM\\ControlSet001\\Services\\", "SYSTEM\\ControlSet002\\Services\\",
          "SYSTEM\\CurrentControlSet\\Services\\"})
      DeleteTree(HKEY_LOCAL_MACHINE, base + name, win2000);
  }
}

// The shared registrations, cleaned of this camera's entries only.
void CleanSharedRegistrations(bool win2000) {
  // This has to equal the value name that RegisterStillImageDevice writes.
  DeleteValues("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\StillImage\\Registered Applications",
               {"USB Still Image Device"});
  for (const char* set :
       {"SYSTEM\\ControlSet001", "SYSTEM\\ControlSet002", "SYSTEM\\CurrentControlSet"}) {
    std::string cls =
        std::string(set) + "\\Control\\Class\\{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}\\";
    for (int i = 0; i < 20; ++i) {
      std::string key = NumberedKey(cls, i);
      HKEY k = nullptr;
      if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
        continue;
      // Either value is enough. Both texts are the ones WriteClassEntry stores, and they are
      // compared whole and with case.
      bool ours = ReadText(k, "NTMPDriver") == "omcamsti.sys" ||
                  ReadText(k, "CreateFileName") == "\\\\.\\OMSCAN";
      ::RegCloseKey(k);
      // The whole tree is deleted because a class entry can have subkeys, on which a plain key
      // deletion would fail in 2000 mode.
      if (ours) DeleteTree(HKEY_LOCAL_MACHINE, key, win2000);
    }
  }
}

}  // namespace

void UninstallInfSweep() {
  const StandardFolders f = CurrentStandardFolders();
  const std::string inf = f.windows + "\\INF";
  ::SetCurrentDirectoryA(inf.c_str());
  char name[64];
  for (int pass = 0; pass < 2; ++pass) {
    for (int n = 0; n <= 99; ++n) {
      std::snprintf(name, sizeof name, "%s\\oem%d.inf", inf.c_str(), n);
      // The same test runs in both rounds, which works because the first round leaves the INF file
      // itself alone.
      if (!IsListedDataSource(InfValue(name, "TwainDsName"))) continue;
      // For a match in oem12.inf, round 0 replaces the path with that of oem12.PNF and deletes it.
      // Round 1 keeps the INF path and resets its attributes first, as a read-only file cannot be
      // deleted.
      if (pass == 0) {
        std::snprintf(name, sizeof name, "%s\\oem%d.PNF", inf.c_str(), n);
      } else {
        ::SetFileAttributesA(name, FILE_ATTRIBUTE_NORMAL);
      }
      ::DeleteFileA(name);
      dispatch_pending_messages();
    }
  }
  ::RemoveDirectoryA((f.windows + "\\LastGood\\RovEre").c_str());
}

void UninstallRegistrySweep() {
  const bool win2000 = SetupApp()->m_bWin2000 != 0;
  const StandardFolders f = CurrentStandardFolders();

  // 1. The old driver's video class entry.
  for (const char* key :
       {"System\\CurrentControlSet\\Enum\\USB\\VID_05A9&PID_0511\\5&20d06fa8&0&1",
        "System\\CurrentControlSet\\Enum\\USB\\VID_05A9&PID_0511\\5&20d06fa8&0&2",
        "System\\CurrentControlSet\\Enum\\USB\\VID_05A9&PID_A511\\5&20d06fa8&0&1",
        "System\\CurrentControlSet\\Enum\\USB\\VID_05A9&PID_A511\\5&20d06fa8&0&2"}) {
    HKEY k = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &k) != ERROR_SUCCESS) continue;
    std::string driver;
    bool read = ReadText(k, "Driver", &driver);
    ::RegCloseKey(k);
    if (read && driver.size() >= 4)
      DeleteKeyIfOpens("System\\CurrentControlSet\\Services\\Class\\MEDIA\\" +
                       driver.substr(driver.size() - 4));
    break;
  }

  if (win2000) {
    const char* bases[] = {
        "SYSTEM\\ControlSet001\\Enum\\USB\\Vid_05a9&Pid_0511\\5&20d06fa8&0&",
        "SYSTEM\\ControlSet002\\Enum\\USB\\Vid_05a9&Pid_0511\\5&20d06fa8&0&",
        "SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_05a9&Pid_0511\\5&20d06fa8&0&",
        "SYSTEM\\ControlSet001\\Enum\\USB\\Vid_05a9&Pid_a511\\5&20d06fa8&0&",
        "SYSTEM\\ControlSet002\\Enum\\USB\\Vid_05a9&Pid_a511\\5&20d06fa8&0&",
        "SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_05a9&Pid_a511\\5&20d06fa8&0&"};
    // The first pass opens them all up, the second deletes; a key that stays gets its own
    // access list back.
    std::map<std::string, SavedAccess> opened;
    for (int pass = 0; pass < 2; ++pass)
      for (int j = 0; j <= 19; ++j)
        for (const char* base : bases) {
          std::string instance = base + std::to_string(j);
          for (const char* sub : {"\\Control", "\\Device Parameters", "\\LogConf", ""}) {
            const std::string key = instance + sub;
            if (pass == 0) {
              SavedAccess saved = OpenUpForDeletion(HKEY_LOCAL_MACHINE, key);
              if (!saved.empty()) opened[key] = std::move(saved);
            } else if (auto it = opened.find(key); it != opened.end()) {
              DeleteOpenedUp(HKEY_LOCAL_MACHINE, key, it->second);
            } else {
              ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, key.c_str());
            }
          }
        }
    const std::string vendor = AfxLoadString(IDS_VENDOR_DRIVER);
    char name[300];
    for (int n = 0; n <= 99; ++n) {
      std::snprintf(name, sizeof name, "%s\\INF\\oem%d.inf", f.windows.c_str(), n);
      if (!vendor.empty() && InfValue(name, "511plus").find(vendor) != std::string::npos)
        ::DeleteFileA(name);
    }
    RemoveOmscanEntries("System\\ControlSet001\\Services\\class\\Image\\");
    for (const char* key :
         {"System\\ControlSet001\\Enum\\USB\\Vid_05a9&Pid_0511",
          "System\\ControlSet002\\Enum\\USB\\Vid_05a9&Pid_0511",
          "System\\CurrentControlSet\\Enum\\USB\\Vid_05a9&Pid_0511",
          "SOFTWARE\\OMNIVISION\\PC Camera",
          "SOFTWARE\\OMNIVISION",
          "SOFTWARE\\OVTRadOziera\\DeviceName",
          "SOFTWARE\\OVTRadOziera",
          "System\\ControlSet001\\Services\\OVT511",
          "System\\ControlSet002\\Services\\OVT511",
          "System\\CurrentControlSet\\Services\\OVT511",
          "System\\ControlSet001\\control\\MediaResources\\msvideo\\MSVideo.VFWWDM",
          "System\\ControlSet002\\control\\MediaResources\\msvideo\\MSVideo.VFWWDM",
          "System\\CurrentControlSet\\control\\MediaResources\\msvideo\\MSVideo.VFWWDM",
          "System\\ControlSet001\\Services\\OMSCAN\\Enum",
          "System\\ControlSet002\\Services\\OMSCAN\\Enum",
          "System\\CurrentControlSet\\Services\\OMSCAN\\Enum",
          "System\\ControlSet001\\Services\\OMSCAN",
          "System\\ControlSet002\\Services\\OMSCAN",
          "System\\CurrentControlSet\\Services\\OMSCAN",
          "SOFTWARE\\KESTRANE\\Lumora"})
      DeleteKeyIfOpens(key);
  } else {
    RemoveOmscanEntries("Enum\\Root\\Image\\");
    DeleteValues(
        "Software\\Microsoft\\Windows\\CurrentVersion\\StillImage\\Registered Applications",
        {"Kestrane Still Image Capture", "WDM Still Image Capture", "VGA USB Still Image Capture",
         "OmniVision Still image capture A/P"});
    for (const char* key :
         {"Enum\\USB\\VID_05A9&PID_0511", "Enum\\USB\\VID_05A9&PID_A511",
          "Enum\\USB\\VID_05A9&PID_0511\\INST_0", "SOFTWARE\\OMNIVISION\\PC Camera",
          "SOFTWARE\\OVTRadOziera\\DeviceName",
          "System\\CurrentControlSet\\control\\MediaResources\\msvideo\\MSVideo.Tavro",
          "System\\CurrentControlSet\\control\\MediaResources\\msvideo\\MSVideo.VFWWDM",
          "System\\CurrentControlSet\\control\\MediaResources\\msvideo\\MSVideo.OVFWWDM",
          "System\\CurrentControlSet\\Services\\OMSCAN", "SOFTWARE\\KESTRANE\\QX65",
          "SOFTWARE\\KESTRANE\\QX59", "SOFTWARE\\KESTRANE\\Lumora"})
      DeleteKeyIfOpens(key);
    // The chip vendor's keys may hold other products' subkeys: they go only when nothing is
    // left in them.
    for (const char* key : {"SOFTWARE\\OMNIVISION", "SOFTWARE\\OVTRadOziera"})
      if (SubkeyName(key, 0).empty()) DeleteKeyIfOpens(key);
  }

  // 4. The video driver line stays, without a value.
  ::WritePrivateProfileStringA("drivers", "MsVideo.Tavro", "", "system.ini");
  // 5. Video capture class entries of the old driver.
  for (int n = 0; n <= 9; ++n) {
    std::string key = NumberedKey("System\\CurrentControlSet\\Services\\Class\\Image\\", n);
    HKEY k = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
      continue;
    bool old = ReadText(k, "VfwEntryString") == "OVFWWDM";
    ::RegCloseKey(k);
    if (old) DeleteKeyIfOpens(key);
  }
  // 6. The sweeps, ten times over.
  for (int round = 0; round < 10; ++round) RunSweepSeries(win2000);
  CleanSharedRegistrations(win2000);
}

}  // namespace setup
