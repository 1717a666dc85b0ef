/*
 * An installer of the machine for the version tests: installs one file with VerInstallFileA
 * (source folder, source name, target folder from its arguments, into the machine W32_ROOT
 * names) and ends with the result bits as its exit status (0 when installed).
 */
#include "w32/kernel.h"
#include "w32/winver.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  char temp[MAX_PATH] = {};
  UINT len = sizeof temp;
  DWORD bits =
      VerInstallFileA(VIFF_FORCEINSTALL, argv[2], argv[2], argv[1], argv[3], nullptr, temp, &len);
  return bits == 0 ? 0 : 1;
}
