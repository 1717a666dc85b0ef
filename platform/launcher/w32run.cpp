/*
 * w32run: starts a program of a machine from the host, as a desktop entry of a program group
 * does. Arguments: the machine directory, the program's working folder (a platform path) and
 * its platform command line. It lives in the machine's system folder beside the platform
 * library, which it finds through its own folder.
 *
 * A command line that names a help file (".HLP") is opened in the platform's help viewer, as
 * the program manager opens a document with the program registered for it; w32run then stays
 * until the viewer is closed.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "w32/display.h"
#include "w32/kernel.h"
#include "w32/user.h"
#include "w32/winhelp.h"

namespace {

// The first word of a command line, without its quotes.
std::string program_of(const std::string& cmd) {
  size_t i = cmd.find_first_not_of(" \t");
  if (i == std::string::npos) return "";
  if (cmd[i] == '"') {
    size_t close = cmd.find('"', i + 1);
    return cmd.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
  }
  size_t end = cmd.find_first_of(" \t", i);
  return cmd.substr(i, end == std::string::npos ? std::string::npos : end - i);
}

bool is_help_file(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".HLP";
}

int show_help(const std::string& file) {
  if (!w32::display::start_host()) return 2;
  if (!WinHelpA(nullptr, file.c_str(), HELP_CONTENTS, 0)) {
    w32::display::stop_host();
    return 1;
  }
  // The viewer has no owner to end with: w32run ends when it is closed.
  SetTimer(nullptr, 0, 500, nullptr);
  MSG m;
  while (FindWindowA("MS_WINHELP", nullptr) && GetMessageA(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  w32::display::stop_host();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: w32run MACHINE FOLDER COMMAND-LINE\n");
    return 2;
  }
  setenv("W32_ROOT", argv[1], 1);
  SetCurrentDirectoryA(argv[2]);
  const std::string program = program_of(argv[3]);
  if (is_help_file(program)) return show_help(program);
  UINT r = WinExec(argv[3], SW_SHOWNORMAL);
  if (r <= 31) {
    std::fprintf(stderr, "w32run: cannot start %s (%u)\n", argv[3], r);
    return 1;
  }
  return 0;
}
