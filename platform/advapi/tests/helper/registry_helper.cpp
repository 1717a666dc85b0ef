/*
 * Another process on the same machine, for the registry tests that share registry.db between
 * processes.
 *
 *   registry_helper ROOT write SUBKEY PREFIX COUNT   writes PREFIX0..PREFIX<COUNT-1> = i
 * (REG_DWORD) into HKLM\SUBKEY, one call per value registry_helper ROOT expect SUBKEY NAME TEXT
 * exits 0 when HKLM\SUBKEY's NAME is the REG_SZ TEXT, 3 when it differs, 4 when it is missing
 *   registry_helper ROOT delete SUBKEY               deletes HKLM\SUBKEY
 *   registry_helper ROOT churn SUBKEY NAME           rewrites NAME as 64 KiB of one repeated byte,
 *                                                   a different byte each time, until killed
 * Any registry failure exits with 10 + its error code (capped).
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "w32/advapi.h"
#include "w32/machine.h"

namespace {

int failed(LONG rc) {
  return 10 + static_cast<int>(rc > 200 ? 200 : rc);
}

int write_values(const char* subkey, const char* prefix, int count) {
  HKEY key;
  LONG rc = RegCreateKeyExA(HKEY_LOCAL_MACHINE, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (rc != ERROR_SUCCESS) return failed(rc);
  for (int i = 0; i < count; ++i) {
    std::string name = prefix + std::to_string(i);
    DWORD v = static_cast<DWORD>(i);
    rc = RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
    if (rc != ERROR_SUCCESS) return failed(rc);
  }
  RegCloseKey(key);
  return 0;
}

int expect_text(const char* subkey, const char* name, const char* text) {
  HKEY key;
  LONG rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, subkey, 0, KEY_READ, &key);
  if (rc == ERROR_FILE_NOT_FOUND) return 4;
  if (rc != ERROR_SUCCESS) return failed(rc);
  char buf[256] = {};
  DWORD size = sizeof buf - 1, type = 0;
  rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
  RegCloseKey(key);
  if (rc == ERROR_FILE_NOT_FOUND) return 4;
  if (rc != ERROR_SUCCESS) return failed(rc);
  return type == REG_SZ && std::strcmp(buf, text) == 0 ? 0 : 3;
}

int churn(const char* subkey, const char* name) {
  HKEY key;
  LONG rc = RegCreateKeyA(HKEY_LOCAL_MACHINE, subkey, &key);
  if (rc != ERROR_SUCCESS) return failed(rc);
  std::string data(65536, '\0');
  for (long i = 1; i < 1000000; ++i) {
    std::memset(data.data(), static_cast<int>(i & 0xff), data.size());
    rc = RegSetValueExA(key, name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(data.data()),
                        static_cast<DWORD>(data.size()));
    if (rc != ERROR_SUCCESS) return failed(rc);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  w32::machine::reopen(argv[1]);
  std::string verb = argv[2];
  if (verb == "write" && argc == 6) return write_values(argv[3], argv[4], std::atoi(argv[5]));
  if (verb == "expect" && argc == 6) return expect_text(argv[3], argv[4], argv[5]);
  if (verb == "churn" && argc == 5) return churn(argv[3], argv[4]);
  if (verb == "delete" && argc == 4) {
    LONG rc = RegDeleteKeyA(HKEY_LOCAL_MACHINE, argv[3]);
    return rc == ERROR_SUCCESS ? 0 : failed(rc);
  }
  return 2;
}
