/*
 * Messages for the person running a program of the machine: a setting it cannot use, a device
 * it cannot open. One line each on standard error, a setting's complaint only once per value,
 * so a program that reads machine.ini on every call does not repeat itself.
 */
#include <errno.h>
#include <strings.h>

#include <cctype>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

#include "w32/machine.h"

namespace w32::machine {
namespace {

const char* environment_name(std::string_view key) {
  if (key == "version") return "W32_VERSION";
  if (key == "capture") return "W32_CAPTURE";
  if (key == "audio") return "W32_AUDIO";
  if (key == "display") return "W32_DISPLAY";
  if (key == "language") return "W32_LANG";
  if (key == "files") return "W32_FILES";
  return nullptr;
}

}  // namespace

// The program as the user knows it: a machine's copy is "LUMORA.EXE" on the host, "lumora" to
// the user who typed it or chose it from a menu.
std::string program_name() {
  std::string name = program_invocation_short_name;
  if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".exe") == 0) {
    name.resize(name.size() - 4);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name;
}

void report(std::string_view message) {
  std::fprintf(stderr, "%s: %.*s\n", program_name().c_str(), static_cast<int>(message.size()),
               message.data());
}

void report_setting(std::string_view key, std::string_view value, std::string_view taken,
                    std::string_view why) {
  static std::mutex mu;
  static std::set<std::string>* told = new std::set<std::string>;
  std::string where;
  const char* env = environment_name(key);
  const char* env_value = env ? std::getenv(env) : nullptr;
  if (env_value && *env_value)
    where = std::string(env) + "=" + std::string(value);
  else
    where = "machine.ini: " + std::string(key) + " = " + std::string(value);
  {
    std::lock_guard<std::mutex> g(mu);
    if (!told->insert(where).second) return;
  }
  report(where + " " + std::string(why) + "; using " + std::string(taken));
}

}  // namespace w32::machine
