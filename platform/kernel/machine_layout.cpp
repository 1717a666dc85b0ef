/*
 * The folders a machine of each mode has, and the system files the modules above the kernel
 * make for it.
 *
 * Programs written for the platform take these folders for granted (an installer copies into
 * INF\OTHER or SYSTEM32\DRIVERS without creating them), so the machine makes them for its mode.
 */
#include <strings.h>

#include <fstream>
#include <iterator>

#include "kernel/internal.h"
#include "kernel/machine_layout.h"

namespace fs = std::filesystem;

namespace {

using SystemFileMaker = w32::kernel::SystemFile (*)(w32::machine::Version, const std::string&);

// Filled at library start, before any machine is laid out.
std::vector<SystemFileMaker>& system_files() {
  static auto* makers = new std::vector<SystemFileMaker>;
  return *makers;
}

void write_if_changed(const fs::path& file, const std::vector<uint8_t>& bytes) {
  {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    if (old == bytes) return;
  }
  fs::path temp = file;
  temp += ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) return;
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
}

}  // namespace

namespace w32::kernel {

void add_system_file(SystemFileMaker make) {
  system_files().push_back(make);
}

void lay_out_machine(const fs::path& c, const std::string& version, const std::string& language) {
  auto is = [&](const char* a, const char* b) {
    return strcasecmp(version.c_str(), a) == 0 || strcasecmp(version.c_str(), b) == 0;
  };
  const bool me = is("winme", "me");
  const bool nt = !me && !is("win98", "98");
  const auto mode = nt   ? w32::machine::Version::Win2000
                    : me ? w32::machine::Version::WinMe
                         : w32::machine::Version::Win98;
  std::vector<fs::path> folders = {
      "WINDOWS/INF/OTHER", "WINDOWS/SYSTEM", "WINDOWS/SYSTEM32/DRIVERS",
      "WINDOWS/TWAIN_32",  "WINDOWS/TEMP",   "Program Files"};
  if (nt) {
    folders.push_back("Documents and Settings/Administrator/Start Menu/Programs");
    folders.push_back("Documents and Settings/All Users/Start Menu/Programs");
  } else {
    folders.push_back("WINDOWS/Start Menu/Programs");
  }
  std::error_code ec;
  for (const fs::path& f : folders) fs::create_directories(c / f, ec);

  for (SystemFileMaker make : system_files()) {
    SystemFile f = make(mode, language);
    write_if_changed(c / f.path, f.bytes);
  }
}

}  // namespace w32::kernel
