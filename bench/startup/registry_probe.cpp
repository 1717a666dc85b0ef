/*
 * A program of the platform that only reads a setting: it opens the registry, reads one value
 * and exits. "registry_probe write" stores the value first (the benchmark's set-up).
 * Exit status 0 when the value read is the one stored.
 */
#include <cstring>

#include "w32/advapi.h"

int main(int argc, char** argv) {
  const bool write = argc > 1 && std::strcmp(argv[1], "write") == 0;
  HKEY key = nullptr;
  LONG rc =
      write ? RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrane\\Lumora", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr)
            : RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrane\\Lumora", 0, KEY_READ, &key);
  if (rc != ERROR_SUCCESS) return 1;
  DWORD value = 42, type = 0, size = sizeof value;
  if (write)
    RegSetValueExA(key, "Probe", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), size);
  value = 0;
  rc = RegQueryValueExA(key, "Probe", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS && type == REG_DWORD && value == 42 ? 0 : 1;
}
