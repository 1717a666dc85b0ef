/*
 * The still-image registration; see still_image_registration.h. A write that fails does not
 * stop the steps after it, but the first failure is told at the end with the copy's messages
 * ("Out of disk space." ...), and Retry runs the registration again: a camera half registered
 * must not pass for an installed one. The class entry's "Flg" value marks it as this product's,
 * so a second installation reuses it.
 *
 * In 2000 mode nothing removes the root device entries at install time, so each installation
 * reuses the entry an earlier one made instead of taking another of the ten slots.
 */
#include "registration/still_image_registration.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "afx/afxwin.h"
#include "app/product.h"
#include "app/setup_app.h"
#include "copy/write_failure.h"
#include "w32/advapi.h"
#include "w32/kernel.h"

namespace setup {
namespace {

// Writes the registry entries that make the camera known as a still-image device.
// RegisterStillImageDevice drives the rest: it looks through class slots 0000 to 0009 for a
// flagged entry, writes one with its COM class if there is none, then fills a root device slot and
// finally adds the application and the driver service. The class entry has to come before the root
// device, because the root device's "Driver" value is found by searching for the flag. The value
// writers drop their result codes, so a failed write shows only in the registry.
const char* kClassBase = "System\\CurrentControlSet\\Services\\Class\\Image\\";
const char* kRootBase = "Enum\\Root\\Image\\";
const char* kUsdClass = "{C3A80962-28B1-11D1-ACAD-00A02438AD48}";
const char* kDeviceName = "USB Still Image Device";

// The fixed "000" gives four digits only for 0 to 9: 7 becomes "0007", but 12 would become
// "00012". The loops here stay within 0 to 9.
std::string Numbered(const char* base, int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "000%d", n);
  return std::string(base) + buf;
}

// Presence means that the key opens for reading. With out given, the open handle passes to the
// caller, who has to close it; without it the key is closed here.
bool Exists(HKEY root, const std::string& path, HKEY* out = nullptr) {
  HKEY k = nullptr;
  if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  if (out)
    *out = k;
  else
    ::RegCloseKey(k);
  return true;
}

bool HasValue(HKEY root, const std::string& path, const char* value) {
  HKEY k = nullptr;
  if (!Exists(root, path, &k)) return false;
  // With no type, data or size asked for, the query succeeds for a value of whatever type and
  // length, even an empty one.
  bool has = ::RegQueryValueExA(k, value, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  ::RegCloseKey(k);
  return has;
}

// The first write of this run that failed, and what it wrote.
struct Failure {
  DWORD error = ERROR_SUCCESS;
  std::string target;
} g_failure;

void Note(LONG result, const std::string& target) {
  if (result != ERROR_SUCCESS && g_failure.error == ERROR_SUCCESS)
    g_failure = {static_cast<DWORD>(result), target};
}

HKEY Create(HKEY root, const std::string& path, const char* key_class = nullptr) {
  HKEY k = nullptr;
  DWORD disposition = 0;
  LONG r = ::RegCreateKeyExA(root, path.c_str(), 0, const_cast<char*>(key_class),
                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &k, &disposition);
  Note(r, path);
  return r == ERROR_SUCCESS ? k : nullptr;
}

void Value(HKEY k, const char* name, DWORD type, const BYTE* data, DWORD size) {
  Note(::RegSetValueExA(k, name, 0, type, data, size), name ? name : "");
}
void Sz(HKEY k, const char* name, const std::string& text) {
  Value(k, name, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
        static_cast<DWORD>(text.size() + 1));
}
void Dword(HKEY k, const char* name, DWORD v) {
  Value(k, name, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
}
void Binary(HKEY k, const char* name, const void* data, DWORD size) {
  Value(k, name, REG_BINARY, static_cast<const BYTE*>(data), size);
}
void Ini(const char* section, const char* key, const char* value, const std::string& windows,
         const char* file) {
  if (!::WritePrivateProfileStringA(section, key, value, file))
    Note(static_cast<LONG>(::GetLastError()), windows + "\\" + file);
}
void Binary4(HKEY k, const char* name, DWORD v) {
  const BYTE b[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                     static_cast<BYTE>(v >> 24)};
  Binary(k, name, b, 4);
}

// n has to be a free slot from 0 to 9. If the main key cannot be made, its two subkeys are not
// tried either.
void WriteClassEntry(int n) {
  HKEY k = Create(HKEY_LOCAL_MACHINE, Numbered(kClassBase, n));
  if (!k) return;
  Dword(k, "Capabilities", 1);
  Sz(k, "CreateFileName", "\\\\.\\OMSCAN");
  Dword(k, "DeviceSubType", 1);
  Dword(k, "DeviceType", 2);
  Sz(k, "DriverDate", "12-03-1999");
  Sz(k, "DriverDesc", kDeviceName);
  Sz(k, "FriendlyName", kDeviceName);
  const BYTE one = 1;
  Binary(k, "HardwareConfig", &one, 1);
  Sz(k, "ICMProfiles", "sRGB Color Space Profile.icm");
  Sz(k, "InfPath", "KESTRA~2.INF");
  Sz(k, "InfSection", "OMScan.Scanner");
  Sz(k, "NTMPDriver", "omcamsti.sys");
  Sz(k, "PropertyPages", "omcamcpl.cpl ,EnumStiPropPages");
  Sz(k, "ProviderName", " ");
  Sz(k, "StillImageDriver", "Installed");
  Sz(k, "USDClass", kUsdClass);
  Sz(k, "Vendor", kCompany);
  // The flag follows the other values of this key, so an entry whose writing broke off earlier is
  // not taken for a finished one by the next run.
  Sz(k, "Flg", "1");
  ::RegCloseKey(k);

  if (HKEY d = Create(HKEY_LOCAL_MACHINE, Numbered(kClassBase, n) + "\\DeviceData")) {
    // The file name has 28 characters, so the last two of the 30 stored bytes stay zero and end
    // the text.
    BYTE profile[30] = {};
    std::memcpy(profile, "sRGB Color Space Profile.icm", 28);
    Binary(d, "ICMProfile", profile, sizeof profile);
    Sz(d, "SpecialInfo", "My very special information");
    Sz(d, "TwainDS", kDeviceName);
    ::RegCloseKey(d);
  }
  // The "Events" key in between is created along with "NewPicture".
  if (HKEY e = Create(HKEY_LOCAL_MACHINE, Numbered(kClassBase, n) + "\\Events\\NewPicture")) {
    Sz(e, nullptr, "New Picture Captured");
    Sz(e, "GUID", "{61127F42-28A3-11D1-ACAD-00A02438AD48}");
    Sz(e, "LaunchApplications", kDeviceName);
    ::RegCloseKey(e);
  }
}

void WriteComClassAndLogOn(const std::string& windows) {
  const std::string dll = windows + "\\SYSTEM\\omcamusd.dll";
  struct Key {
    HKEY root;
    std::string path;
  } keys[] = {{HKEY_CLASSES_ROOT, std::string("CLSID\\") + kUsdClass},
              {HKEY_LOCAL_MACHINE, std::string("Software\\CLASSES\\CLSID\\") + kUsdClass}};
  for (const Key& key : keys) {
    if (HKEY k = Create(key.root, key.path)) {
      Sz(k, nullptr, kProductName);
      ::RegCloseKey(k);
    }
    if (HKEY k = Create(key.root, key.path + "\\InProcServer32")) {
      Sz(k, nullptr, dll);
      Sz(k, "ThreadingModel", "Both");
      ::RegCloseKey(k);
    }
  }
  HKEY run = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                      KEY_ALL_ACCESS, &run) == ERROR_SUCCESS) {
    Sz(run, "StillImageMonitor", windows + "\\SYSTEM\\STIMON.EXE");
    Sz(run, "ScanRegistry", windows + "\\scanregw.exe /autorun");
    ::RegCloseKey(run);
  }
  Ini("SourceControl", "src", (windows + "\\default.src").c_str(), windows, "Twacker.ini");
}

// An earlier installation's root device entry: HardwareID "OMSCAN".
bool IsOurRootDevice(int n) {
  HKEY k = nullptr;
  if (!Exists(HKEY_LOCAL_MACHINE, Numbered(kRootBase, n), &k)) return false;
  // The comparison runs through the terminating zero, so "OMSCAN2" does not match. A value longer
  // than the 32 bytes makes the query fail and counts as foreign.
  char id[32] = {};
  DWORD size = sizeof id;
  DWORD type = 0;
  bool ours = ::RegQueryValueExA(k, "HardwareID", nullptr, &type, reinterpret_cast<BYTE*>(id),
                                 &size) == ERROR_SUCCESS &&
              std::strncmp(id, "OMSCAN", sizeof id) == 0;
  ::RegCloseKey(k);
  return ours;
}

// One run of the registration; false when the ENUM list is full (said already).
bool RegisterOnce() {
  char windows[MAX_PATH] = {};
  ::GetWindowsDirectoryA(windows, sizeof windows);
  const bool win2000 = SetupApp() && SetupApp()->m_bWin2000;

  // 1. The platform's scanner and camera control panel is loaded again.
  Ini("don't load", "sticpl.cpl", nullptr, windows, "control.ini");

  // 2. An earlier installation's class entry.
  bool registered = false;
  for (int n = 0; n <= 9 && !registered; ++n)
    registered = HasValue(HKEY_LOCAL_MACHINE, Numbered(kClassBase, n), "Flg");
  if (!registered) {
    int free_entry = -1;
    for (int n = 0; n <= 9 && free_entry < 0; ++n)
      if (!Exists(HKEY_LOCAL_MACHINE, Numbered(kClassBase, n))) free_entry = n;
    if (free_entry >= 0) WriteClassEntry(free_entry);
    WriteComClassAndLogOn(windows);
  }

  // 9. The root device.
  int slot = -1;
  if (win2000)
    for (int n = 0; n <= 9 && slot < 0; ++n)
      if (IsOurRootDevice(n)) slot = n;
  for (int n = 0; n <= 9 && slot < 0; ++n)
    if (!Exists(HKEY_LOCAL_MACHINE, Numbered(kRootBase, n))) slot = n;
  if (slot < 0) {
    ::MessageBoxA(nullptr, "The ENUM list is full, can't add new driver", AfxGetApp()->m_pszAppName,
                  MB_OK);
    return false;
  }
  int flagged = 0;
  for (int n = 0; n <= 9; ++n)
    if (HasValue(HKEY_LOCAL_MACHINE, Numbered(kClassBase, n), "Flg")) {
      flagged = n;
      break;
    }
  if (HKEY k = Create(HKEY_LOCAL_MACHINE, Numbered(kRootBase, slot), "Image")) {
    Binary4(k, "Capabilities", 20);
    Sz(k, "Class", "Image");
    Sz(k, "ClassGUID", "{6bdd1fc6-810f-11d0-bec7-08002be2092f}");
    Binary4(k, "ConfigFlags", 0);
    Sz(k, "DeviceDesc", kDeviceName);
    char driver[32];
    std::snprintf(driver, sizeof driver, "Image\\000%d", flagged);
    Sz(k, "Driver", driver);
    Sz(k, "HardwareID", "OMSCAN");
    Sz(k, "Mfg", kCompany);
    Sz(k, "SubClass", "StillImage");
    ::RegCloseKey(k);
  }

  // 11. The registered still-image application (only where the key exists).
  HKEY apps = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                      "Software\\Microsoft\\Windows\\CurrentVersion\\StillImage\\Registered "
                      "Applications",
                      0, KEY_ALL_ACCESS, &apps) == ERROR_SUCCESS) {
    Sz(apps, kDeviceName, std::string(windows) + "\\omcamcap.exe /StiDevice:%1 /StiEvent:%2");
    ::RegCloseKey(apps);
  }

  // 12. The kernel service of the still-image driver.
  HKEY service = Create(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\OMSCAN");
  if (!service) return true;
  Binary4(service, "ErrorControl", 1);
  Sz(service, "Group", "Base");
  Sz(service, "ImagePath", "\\SystemRoot\\system32\\drivers\\omcamsti.sys");
  Binary4(service, "Start", 2);
  Binary4(service, "Type", 1);
  ::RegCloseKey(service);
  return true;
}

}  // namespace

bool RegisterStillImageDevice() {
  std::string target;
  return WriteOrAsk(target, [&] {
    g_failure = {};
    const bool done = RegisterOnce();
    if (!done || g_failure.error == ERROR_SUCCESS) return true;
    target = g_failure.target;
    ::SetLastError(g_failure.error);
    return false;
  });
}

}  // namespace setup
