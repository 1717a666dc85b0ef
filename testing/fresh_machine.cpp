/*
 * A fresh machine per test; see fresh_machine.h.
 */
#include "w32test/fresh_machine.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "w32/clock.h"
#include "w32/machine.h"

namespace fs = std::filesystem;

namespace w32test {

// Makes a machine in a temporary folder of its own and gives tests access to its files by platform
// path. The W32_ variables are cleared before the machine is opened and the settings written after
// it, so the caller's environment does not leak in.
FreshMachine::FreshMachine(const std::string& version, const std::string& capture,
                           const std::string& audio) {
  for (const char* v :
       {"W32_VERSION", "W32_CAPTURE", "W32_AUDIO", "W32_LANG", "W32_ROOT", "W32_FILES"})
    unsetenv(v);
  setenv("W32_DISPLAY", "headless", 1);
  w32::clock::use_virtual(true);
  std::string tmpl = (fs::temp_directory_path() / "w32-machine-XXXXXX").string();
  // mkdtemp replaces the X's in place, which is why it gets the string's own buffer.
  char* made = mkdtemp(tmpl.data());
  root_ = made ? fs::path(made) : fs::temp_directory_path() / "w32-machine";
  w32::machine::reopen(root_);
  w32::machine::set_setting("machine", "version", version);
  w32::machine::set_setting("machine", "capture", capture);
  w32::machine::set_setting("machine", "audio", audio);
  w32::machine::set_setting("machine", "language", "en");
  // The programs' own folder, where the tests of each feature look for its files; a test of
  // the desktop's folders sets "xdg" itself.
  w32::machine::set_setting("machine", "files", "program");
}

FreshMachine::~FreshMachine() {
  std::error_code ec;
  // Any value keeps the folder, even an empty one. The error code form does not throw on a file
  // system error, which matters in a destructor.
  if (std::getenv("W32_KEEP_MACHINE") == nullptr) fs::remove_all(root_, ec);
}

fs::path FreshMachine::host(const std::string& platform_path) const {
  fs::path out;
  w32::path::to_host(platform_path, out);
  return out;
}

void FreshMachine::write_file(const std::string& platform_path, const std::string& bytes) const {
  fs::path h = host(platform_path);
  fs::create_directories(h.parent_path());
  std::ofstream(h, std::ios::binary) << bytes;
}

std::string FreshMachine::read_file(const std::string& platform_path) const {
  // A missing file reads as an empty string, just like an empty one.
  std::ifstream in(host(platform_path), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace w32test
