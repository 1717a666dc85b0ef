/*
 * The fuzz targets' machine; see fuzz_machine.h.
 */
#include "fuzz_machine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <w32/machine.h>
#include <w32/wm.h>

namespace fuzz {

namespace {

// Empty until open_fuzz_machine has made the directory, which is how later calls know the setup is
// done.
std::filesystem::path& machine_root() {
  static std::filesystem::path root;
  return root;
}

// Runs at process exit, so errors go into a discarded code instead of being thrown.
void remove_machine() {
  std::error_code ec;
  std::filesystem::remove_all(machine_root(), ec);
}

std::filesystem::path host_of(const char* name) {
  std::filesystem::path host;
  w32::path::to_host(std::string("C:\\fuzz\\") + name, host);
  return host;
}

}  // namespace

void open_fuzz_machine() {
  if (!machine_root().empty()) return;
  for (const char* v : {"W32_VERSION", "W32_CAPTURE", "W32_AUDIO", "W32_LANG"}) unsetenv(v);
  setenv("W32_DISPLAY", "headless", 1);
  std::string tmpl = (std::filesystem::temp_directory_path() / "w32-fuzz-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) std::abort();
  // The first call above constructed the static path before atexit registers the handler, so at
  // exit the handler runs before the path is destroyed.
  machine_root() = tmpl;
  std::atexit(remove_machine);
  w32::machine::reopen(machine_root());
  w32::machine::set_setting("machine", "capture", "none");
  w32::machine::set_setting("machine", "audio", "none");
  w32::machine::set_setting("machine", "language", "en");
  // "x" is never created; it only yields the host folder behind C:\fuzz, which write_input needs
  // because open creates no folders.
  std::filesystem::create_directories(host_of("x").parent_path());
  // Nobody answers: every modal loop (the message boxes) ends as soon as it would wait.
  w32::wm::set_idle_handler([](const w32::wm::IdleInfo& info) {
    return info.modal ? w32::wm::IdleAction::Abort : w32::wm::IdleAction::Wait;
  });
}

std::string write_input(const char* name, const uint8_t* data, size_t size) {
  const std::filesystem::path host = host_of(name);
  int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) std::abort();
  // write may take fewer bytes than asked, so each pass resumes at done; empty input skips the
  // loop and leaves an empty file.
  for (size_t done = 0; done < size;) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return std::string("C:\\fuzz\\") + name;
}

void remove_file(const char* name) {
  std::error_code ec;
  std::filesystem::remove(host_of(name), ec);
}

}  // namespace fuzz
