/*
 * The host's options of a program; see w32/command_line.h.
 */
#include "w32/command_line.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "w32/winver.h"

namespace fs = std::filesystem;

namespace w32::command_line {
namespace {

// Answers the help and version options for a host program. answer() scans the arguments and
// returns an exit status, or nullopt when the program should carry on. For the version text,
// facts_of() reads the version blocks of two files, the running executable and the module this
// code is linked into; a fact that is not found stays empty and version_text() puts fallback words
// in its place.
struct BlockFacts {
  std::string version;
  std::string product;
  std::string description;
};

BlockFacts facts_of(const fs::path& file) {
  BlockFacts f;
  const std::vector<uint8_t> block = w32::version::find_block(file);
  if (block.empty()) return f;
  void* p = nullptr;
  UINT n = 0;
  if (VerQueryValueA(block.data(), "\\", &p, &n) && n >= sizeof(VS_FIXEDFILEINFO)) {
    // Copied out because a pointer into a byte vector need not be aligned for the structure.
    VS_FIXEDFILEINFO info;
    std::memcpy(&info, p, sizeof info);
    char v[48];
    std::snprintf(v, sizeof v, "%u.%u.%u.%u", info.dwFileVersionMS >> 16,
                  info.dwFileVersionMS & 0xFFFF, info.dwFileVersionLS >> 16,
                  info.dwFileVersionLS & 0xFFFF);
    f.version = v;
  }
  f.product = w32::version::block_string(block, "ProductName");
  f.description = w32::version::block_string(block, "CompanyName");
  return f;
}

fs::path platform_library() {
  Dl_info info{};
  // The address of a function defined here makes dladdr name the module that contains it.
  if (dladdr(reinterpret_cast<void*>(&version_text), &info) && info.dli_fname)
    return info.dli_fname;
  return {};
}

void print_usage(FILE* to, const Program& program) {
  std::fprintf(to, "usage: %s%s\n       %s --help | --version\n", program.name, program.usage,
               program.name);
}

}  // namespace

std::string version_text(const Program& program) {
  std::error_code ec;
  const BlockFacts own = facts_of(fs::read_symlink("/proc/self/exe", ec));
  const BlockFacts platform = facts_of(platform_library());
  std::string out = program.name;
  if (!own.product.empty()) out += " (" + own.product + ")";
  out += " " + (own.version.empty() ? std::string("unknown version") : own.version) + "\n";
  out += (platform.description.empty() ? std::string("platform") : platform.description) + " " +
         (platform.version.empty() ? std::string("unknown version") : platform.version) + "\n";
  return out;
}

std::optional<int> answer(int argc, char** argv, const Program& program) {
  // The first deciding argument wins: an unknown option before --help ends with 2. Plain words and
  // a lone "-" are passed over.
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--") == 0) break;
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      print_usage(stdout, program);
      std::fputs(program.help, stdout);
      return 0;
    }
    if (std::strcmp(a, "--version") == 0 || std::strcmp(a, "-V") == 0) {
      std::fputs(version_text(program).c_str(), stdout);
      return 0;
    }
    if (a[0] == '-' && a[1] != '\0') {
      std::fprintf(stderr, "%s: unknown option '%s'\n", program.name, a);
      print_usage(stderr, program);
      return 2;
    }
  }
  return std::nullopt;
}

}  // namespace w32::command_line
