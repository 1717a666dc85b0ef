/*
 * Small helpers shared by the registry tests: create a key, write a string or number, list a
 * key's subkeys, each returning what the platform call returned so a test can assert on it.
 */
#ifndef W32_ADVAPI_TESTS_REGISTRY_TEST_UTIL_H
#define W32_ADVAPI_TESTS_REGISTRY_TEST_UTIL_H

#include <cstring>
#include <string>
#include <vector>

#include "w32/advapi.h"

namespace regtest {

// Creates (or opens) root\path with full access; null on failure.
inline HKEY create(HKEY root, const char* path) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

// Creates root\path and closes it again.
inline LONG make(HKEY root, const char* path) {
  HKEY key = nullptr;
  LONG rc = RegCreateKeyA(root, path, &key);
  if (rc == ERROR_SUCCESS) RegCloseKey(key);
  return rc;
}

inline LONG set_sz(HKEY key, const char* name, const char* text) {
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                        static_cast<DWORD>(std::strlen(text) + 1));
}

inline LONG set_dword(HKEY key, const char* name, DWORD value) {
  return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
}

inline std::string get_sz(HKEY key, const char* name) {
  char buf[512] = {};
  DWORD size = sizeof buf - 1;
  if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size) !=
      ERROR_SUCCESS)
    return "<missing>";
  return buf;
}

// The subkey names of key, by RegEnumKeyExA until ERROR_NO_MORE_ITEMS.
inline std::vector<std::string> subkeys(HKEY key) {
  std::vector<std::string> out;
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD size = sizeof name;
    LONG rc = RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (rc != ERROR_SUCCESS) break;
    out.emplace_back(name, size);
  }
  return out;
}

}  // namespace regtest

#endif
