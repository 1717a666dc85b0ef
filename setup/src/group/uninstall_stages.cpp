/*
 * The first uninstall stage; see uninstall_stages.h.
 *
 * The copy is the whole program, read from the program's own file (not whatever "uninstal.exe"
 * the current folder holds), however large it is: a truncated copy would be a broken program.
 * In both modes only the second stage runs the uninstall sheet; this one ends once it started
 * the copy, so no two processes uninstall at once.
 */
#include "group/uninstall_stages.h"

#include <cstdio>
#include <vector>

#include "afx/afxwin.h"
#include "app/product.h"
#include "res/resource_ids.h"
#include "w32/kernel.h"
#include "wizard/wizard_pages.h"

namespace setup {
namespace {

bool ReadWhole(const std::string& path, std::vector<char>& out) {
  FILE* f = w32_fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool SameFile(const std::string& a, const std::string& b) {
  char fa[MAX_PATH] = {}, fb[MAX_PATH] = {};
  ::GetFullPathNameA(a.c_str(), sizeof fa, fa, nullptr);
  ::GetFullPathNameA(b.c_str(), sizeof fb, fb, nullptr);
  return _stricmp(fa, fb) == 0;
}

}  // namespace

bool FirstUninstallStage(const std::string& source_dir, const std::string& own_program,
                         UINT (*start)(LPCSTR, UINT)) {
  const std::string text = Format(AfxLoadString(IDS_CONFIRM_UNINSTALL), kProductName, kProductName);
  const std::string caption = AfxLoadString(IDS_CONFIRM_CAPTION);
  if (::MessageBoxA(nullptr, text.c_str(), caption.c_str(),
                    MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDOK)
    return false;
  std::vector<char> program;
  if (!ReadWhole(own_program, program)) return false;
  char windows[MAX_PATH] = {};
  ::GetWindowsDirectoryA(windows, sizeof windows);
  const std::string copy = std::string(windows) + "\\uninstal.exe";
  if (!SameFile(own_program, copy)) {
    FILE* f = w32_fopen(copy.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(program.data(), 1, program.size(), f) == program.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) return false;
  }
  const std::string command = std::string(windows) + "\\uninstal " + source_dir;
  return start(command.c_str(), SW_HIDE) > 31;
}

}  // namespace setup
