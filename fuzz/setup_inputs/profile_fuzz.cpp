/*
 * Fuzz target: an INF or ini file of any bytes read as the installer and the uninstaller read
 * them (a value into a short buffer, the [Strings] keys of driver INFs, every section and key
 * name), then written to, which makes the platform parse and rewrite the whole document.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include <w32/kernel.h>

#include "fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::open_fuzz_machine();
  const std::string file = fuzz::write_input("oem0.inf", data, size);
  char small[32];
  char big[4096];
  GetPrivateProfileStringA("Version", "Software", "", small, sizeof small, file.c_str());
  GetPrivateProfileStringA("Strings", "TwainDsName", "", big, 256, file.c_str());
  GetPrivateProfileStringA("Strings", "511plus", "", big, sizeof big, file.c_str());
  GetPrivateProfileStringA(nullptr, nullptr, "", big, sizeof big, file.c_str());
  GetPrivateProfileStringA("Strings", nullptr, "", big, sizeof big, file.c_str());
  GetPrivateProfileIntA("Version", "Software", 0, file.c_str());
  WritePrivateProfileStringA("DestPath", "DestPath", "C:\\Skivra-USB 300", file.c_str());
  WritePrivateProfileStringA("don't load", "sticpl.cpl", nullptr, file.c_str());
  GetPrivateProfileStringA("DestPath", "DestPath", "", big, sizeof big, file.c_str());
  fuzz::remove_file("oem0.inf");
  return 0;
}
