/*
 * Registry helpers of the removal passes; see removal_common.h.
 */
#include "removal/removal_common.h"

#include <cstdio>
#include <cstring>

#include "app/setup_app.h"
#include "copy/copy_list.h"
#include "removal/removal.h"
#include "w32/kernel.h"

namespace setup {

// Builds, reads and deletes numbered HKLM keys, and deletes files by folder code; a key that does
// not open is skipped without an error. RemoveOmscanEntries chains the helpers: it builds a key (7
// gives "0007", 12 gives "0012"), reads its values, closes it, then deletes. Each function closes
// the handles it opens, while ReadText borrows its caller's.
std::string NumberedKey(const std::string& base, int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, n < 10 ? "000%d" : "00%d", n);
  return base + buf;
}

bool ReadText(HKEY k, const char* name, std::string* out) {
  char buf[32] = {};
  DWORD size = sizeof buf;
  DWORD type = 0;
  // A value longer than the buffer fails here with ERROR_MORE_DATA, so it counts as unreadable and
  // *out keeps its old content.
  if (::RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) !=
      ERROR_SUCCESS)
    return false;
  // Registry text may be stored without a terminator, hence the bounded length.
  if (out) *out = std::string(buf, strnlen(buf, sizeof buf));
  return true;
}

// A missing value and an empty one both come back as "".
std::string ReadText(HKEY k, const char* name) {
  std::string s;
  ReadText(k, name, &s);
  return s;
}

void DeleteKeyIfOpens(const std::string& path) {
  HKEY k = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return;
  ::RegCloseKey(k);
  ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str());
}

void DeleteValues(const char* key, std::initializer_list<const char*> names) {
  HKEY k = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) return;
  for (const char* n : names) ::RegDeleteValueA(k, n);
  ::RegCloseKey(k);
}

std::string SubkeyName(const std::string& key, DWORD i) {
  HKEY k = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return {};
  char name[256] = {};
  // Leaves one byte of the buffer for the terminator.
  DWORD size = 255;
  // The index counts the subkeys present now, so deleting one can shift the rest between calls.
  LONG r = ::RegEnumKeyExA(k, i, name, &size, nullptr, nullptr, nullptr, nullptr);
  ::RegCloseKey(k);
  return r == ERROR_SUCCESS ? std::string(name) : std::string();
}

void RemoveOmscanEntries(const char* base) {
  for (int n = 0; n <= 9; ++n) {
    std::string key = NumberedKey(base, n);
    HKEY k = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
      continue;
    std::string id = ReadText(k, "HardwareID");
    std::string driver;
    bool has_driver = ReadText(k, "Driver", &driver);
    ::RegCloseKey(k);
    if (id != "OMSCAN") continue;
    // The last four characters number the class entry: "Image\0003" gives "0003". The length check
    // keeps the subtraction from wrapping.
    if (has_driver && driver.size() >= 4)
      DeleteKeyIfOpens("System\\CurrentControlSet\\Services\\Class\\Image\\" +
                       driver.substr(driver.size() - 4));
    DeleteKeyIfOpens(key);
  }
}

void DeleteFiles(const std::vector<std::pair<const char*, int>>& rows) {
  const StandardFolders f = CurrentStandardFolders();
  const bool win2000 = SetupApp()->m_bWin2000 != 0;
  for (const auto& [name, code] : rows) {
    std::string folder;
    // An empty folder would turn the path into "\name", at the current drive's root.
    if (!FolderOfCode(code, f, win2000, std::string(), folder) || folder.empty()) continue;
    ::DeleteFileA((folder + "\\" + name).c_str());
  }
}

}  // namespace setup
