/*
 * Registry helpers of the removal passes; see removal_common.h.
 */
#include "removal/removal_common.h"

#include <cstdio>
#include <cstring>

#include "removal/removal.h"

namespace setup {

std::string NumberedKey(const std::string& base, int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, n < 10 ? "000%d" : "00%d", n);
  return base + buf;
}

bool ReadText(HKEY k, const char* name, std::string* out) {
  char buf[32] = {};
  DWORD size = sizeof buf;
  DWORD type = 0;
  if (::RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) !=
      ERROR_SUCCESS)
    return false;
  if (out) *out = std::string(buf, strnlen(buf, sizeof buf));
  return true;
}

std::string ReadText(HKEY k, const char* name) {
  std::string s;
  ReadText(k, name, &s);
  return s;
}

void DeleteKeyIfOpens(const std::string& path, bool win2000) {
  HKEY k = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return;
  ::RegCloseKey(k);
  if (win2000) OpenUpForDeletion(HKEY_LOCAL_MACHINE, path);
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
  DWORD size = 255;
  LONG r = ::RegEnumKeyExA(k, i, name, &size, nullptr, nullptr, nullptr, nullptr);
  ::RegCloseKey(k);
  return r == ERROR_SUCCESS ? std::string(name) : std::string();
}

}  // namespace setup
