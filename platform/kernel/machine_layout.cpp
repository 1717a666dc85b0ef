/*
 * The folders a machine of each mode has, and its USER.EXE.
 *
 * Programs written for the platform take these folders for granted (an installer copies into
 * INF\OTHER or SYSTEM32\DRIVERS without creating them), so the machine makes them for its mode.
 * USER.EXE stands for the system file whose version information tells programs the language of
 * the system; ours is only that block, in the machine's language.
 */
#include <strings.h>

#include <fstream>
#include <iterator>

#include "kernel/machine_layout.h"
#include "w32/resources.h"
#include "w32/winver.h"

namespace fs = std::filesystem;

namespace {

WORD code_page_of(LANGID lang) {
  switch (PRIMARYLANGID(lang)) {
    case LANG_JAPANESE:
      return 932;
    case LANG_CHINESE:
      return SUBLANGID(lang) == 2 ? 936 : 950;
    default:
      return 1252;
  }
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

void lay_out_machine(const fs::path& c, const std::string& version, const std::string& language) {
  auto is = [&](const char* a, const char* b) {
    return strcasecmp(version.c_str(), a) == 0 || strcasecmp(version.c_str(), b) == 0;
  };
  const bool me = is("winme", "me");
  const bool nt = !me && !is("win98", "98");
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

  w32::version::Description d;
  d.language = w32::res::language_of_tag(language, false);
  d.code_page = code_page_of(d.language);
  d.file_type = VFT_DLL;
  const WORD numbers[3] = {static_cast<WORD>(nt ? 5 : 4),
                           static_cast<WORD>(nt   ? 0
                                             : me ? 90
                                                  : 10),
                           static_cast<WORD>(nt   ? 2195
                                             : me ? 3000
                                                  : 1998)};
  for (int i = 0; i < 3; ++i) d.file_version[i] = d.product_version[i] = numbers[i];
  d.file_version[3] = d.product_version[3] = 0;
  d.strings = {{"FileDescription", "Windows User API"},
               {"InternalName", "USER"},
               {"OriginalFilename", "USER.EXE"}};
  // A small stub in front of the block, as a program file has a header before its resources.
  std::vector<uint8_t> bytes = {'M', 'Z', 0, 0};
  std::vector<uint8_t> block = w32::version::build_block(d);
  bytes.insert(bytes.end(), block.begin(), block.end());
  write_if_changed(c / (nt ? "WINDOWS/SYSTEM32/USER.EXE" : "WINDOWS/SYSTEM/USER.EXE"), bytes);
}

}  // namespace w32::kernel
