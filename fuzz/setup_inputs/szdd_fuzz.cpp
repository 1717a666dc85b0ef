/*
 * Fuzz target: a distribution file of any bytes installed through VerInstallFileA (which expands
 * it when it carries the SZDD header) and read as a file with version information.
 */
#include <cstddef>
#include <cstdint>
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
  VerInstallFileA(VIFF_FORCEINSTALL, "LUMORA.EX_", "LUMORA.EXE", "C:\\fuzz", "C:\\fuzzout", nullptr,
                  temp, &len);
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
