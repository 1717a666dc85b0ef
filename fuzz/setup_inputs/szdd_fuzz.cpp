/*
 * Fuzz target: a distribution file of any bytes installed through VerInstallFileA (which expands
 * it when it carries the SZDD header) and read as a file with version information. A file the
 * installer accepts is whole: a compressed one expands to the length its header declares, a
 * plain one is copied byte for byte in length.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <w32/kernel.h>
#include <w32/winver.h>

#include "fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::open_fuzz_machine();
  fuzz::write_input("LUMORA.EX_", data, size);
  CreateDirectoryA("C:\\fuzzout", nullptr);
  char temp[260];
  UINT len = sizeof temp;
  DWORD bits = VerInstallFileA(VIFF_FORCEINSTALL, "LUMORA.EX_", "LUMORA.EXE", "C:\\fuzz",
                               "C:\\fuzzout", nullptr, temp, &len);
  if (bits == 0) {
    static const unsigned char magic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
    uint64_t expected = size;
    if (size >= 14 && std::memcmp(data, magic, 8) == 0)
      expected = static_cast<uint64_t>(data[10]) | static_cast<uint64_t>(data[11]) << 8 |
                 static_cast<uint64_t>(data[12]) << 16 | static_cast<uint64_t>(data[13]) << 24;
    HANDLE out = CreateFileA("C:\\fuzzout\\LUMORA.EXE", GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) std::abort();
    DWORD installed = GetFileSize(out, nullptr);
    CloseHandle(out);
    if (installed != expected) std::abort();
  }
  DeleteFileA("C:\\fuzzout\\LUMORA.EXE");

  DWORD n = GetFileVersionInfoSizeA("C:\\fuzz\\LUMORA.EX_", nullptr);
  if (n) {
    std::vector<char> block(n);
    if (GetFileVersionInfoA("C:\\fuzz\\LUMORA.EX_", 0, n, block.data())) {
      LPVOID p = nullptr;
      UINT plen = 0;
      VerQueryValueA(block.data(), "\\", &p, &plen);
      if (VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &p, &plen) && plen >= 4) {
        const unsigned char* t = static_cast<const unsigned char*>(p);
        char key[64];
        wsprintfA(key, "\\StringFileInfo\\%02X%02X%02X%02X\\FileDescription", t[1], t[0], t[3],
                  t[2]);
        VerQueryValueA(block.data(), key, &p, &plen);
      }
    }
  }
  fuzz::remove_file("LUMORA.EX_");
  return 0;
}
