/*
 * w32run: starts a program of a machine from the host, as a desktop entry of a program group
 * does. Arguments: the machine directory, the program's working folder (a platform path) and
 * its platform command line. It lives in the machine's system folder beside the platform
 * library, which it finds through its own folder.
 */
#include <cstdio>
#include <cstdlib>

#include "w32/kernel.h"
#include "w32/user.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: w32run MACHINE FOLDER COMMAND-LINE\n");
    return 2;
  }
  setenv("W32_ROOT", argv[1], 1);
  SetCurrentDirectoryA(argv[2]);
  UINT r = WinExec(argv[3], SW_SHOWNORMAL);
  if (r <= 31) {
    std::fprintf(stderr, "w32run: cannot start %s (%u)\n", argv[3], r);
    return 1;
  }
  return 0;
}
