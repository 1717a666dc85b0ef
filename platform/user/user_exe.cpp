/*
 * USER.EXE: the system file whose version information tells programs the language of the
 * system. Ours is only that block, in the machine's language, with the numbers of the
 * emulated version's own file; the kernel writes it into the system folder whenever it lays
 * the machine out.
 */
#include "kernel/internal.h"
#include "w32/resources.h"
#include "w32/winver.h"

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

w32::kernel::SystemFile make_user_exe(w32::machine::Version version, const std::string& language) {
  const bool nt = version == w32::machine::Version::Win2000;
  const bool me = version == w32::machine::Version::WinMe;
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
  w32::kernel::SystemFile f;
  f.path = nt ? "WINDOWS/SYSTEM32/USER.EXE" : "WINDOWS/SYSTEM/USER.EXE";
  f.bytes = {'M', 'Z', 0, 0};
  std::vector<uint8_t> block = w32::version::build_block(d);
  f.bytes.insert(f.bytes.end(), block.begin(), block.end());
  return f;
}

[[maybe_unused]] const bool g_registered = (w32::kernel::add_system_file(&make_user_exe), true);

}  // namespace
