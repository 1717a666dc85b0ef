/*
 * A small program of the machine for the process tests: it reports what it was started with
 * (its command line, show flag, current folder and arguments) into C:\probe.txt of its machine
 * and ends with the exit code asked for by an argument "exit=N". An argument "pids" adds its
 * process id and its parent's to the report; "restart=COMMAND" writes no report but starts
 * COMMAND with WinExec and ends (exit code 0, or 102 when WinExec failed).
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "w32/kernel.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "restart=", 8) == 0) return WinExec(argv[i] + 8, 5) > 31 ? 0 : 102;
  const char* show = std::getenv("W32_SHOW");
  char cwd[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof cwd, cwd);
  std::string report = std::string("cmdline=") + GetCommandLineA() + "\n" +
                       "show=" + (show ? show : "(none)") + "\n" + "cwd=" + cwd + "\n" + "args=";
  int code = 0;
  for (int i = 1; i < argc; ++i) {
    report += std::string(i > 1 ? "|" : "") + argv[i];
    if (std::strncmp(argv[i], "exit=", 5) == 0) code = std::atoi(argv[i] + 5);
  }
  report += "\n";
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "pids") == 0)
      report += "pid=" + std::to_string(getpid()) + "\nppid=" + std::to_string(getppid()) + "\n";
  // Written aside and renamed, so a reader never sees half a report.
  FILE* f = w32_fopen("C:\\probe.tmp", "wb");
  if (!f) return 100;
  std::fputs(report.c_str(), f);
  std::fclose(f);
  if (!MoveFileA("C:\\probe.tmp", "C:\\probe.txt")) return 101;
  return code;
}
