/*
 * The host's conventions for a program of the platform started from a shell: --help and
 * --version answered on standard output with status 0, an option the program does not know
 * refused with the usage on standard error and status 2. The platform's own command line (a
 * file name, "/s" switches) is not the host's options and goes to the program unchanged.
 *
 * Our own interface, for the programs' main(); nothing of the machine is touched, so asking a
 * program for its version makes no machine directory.
 */
#ifndef W32_COMMAND_LINE_H
#define W32_COMMAND_LINE_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#ifdef __cplusplus
#include <optional>
#include <string>

namespace w32::command_line {

struct Program {
  const char* name;   // as the user types it: "lumora"
  const char* usage;  // the lines after "usage: NAME", e.g. " [FILE]"
  const char* help;   // what --help says after the usage line
};

// The exit status when the command line was the host's to answer, nullopt to run the program.
std::optional<int> answer(int argc, char** argv, const Program& program);

// "NAME PRODUCT VERSION" and the platform's version, from the version blocks of the running
// program and of the platform library.
std::string version_text(const Program& program);

}  // namespace w32::command_line

#endif
#pragma GCC visibility pop

#endif
