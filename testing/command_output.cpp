/*
 * Outside programs for tests; see command_output.h.
 */
#include "w32test/command_output.h"

#include <cstdio>

namespace w32test {

// Runs a command line through popen and gathers its standard output until end of file; sha256_of
// builds on it and keeps what sha256sum prints before the first space.
std::string command_output(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

std::string sha256_of(const std::filesystem::path& file) {
  std::string out = command_output("sha256sum '" + file.string() + "'");
  return out.substr(0, out.find(' '));
}

}  // namespace w32test
