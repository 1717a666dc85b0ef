/*
 * GetOpenFileNameA and GetSaveFileNameA: which style to show (the Explorer style unless a hook
 * or template comes without OFN_EXPLORER, as on the platform), the program's template, the
 * current folder restored for OFN_NOCHANGEDIR, and the extended error of the last call.
 */
#include <atomic>
#include <cstring>

#include "comdlg/file_dialog.h"
#include "w32/kernel.h"
#include "w32/user.h"

namespace w32::comdlg {
namespace {

// Carries one file dialog from the caller's structure to a BOOL, with the reason for a failure
// kept aside. run clears the code, lets FileDialog::prepare read the structure, settles template
// and style, shows the dialog and maps what comes back; the two exported openers differ only in
// the save flag. The code is a single atomic for the whole process, so CommDlgExtendedError tells
// of the latest call on whatever thread. GetFileTitleA works on text alone.
std::atomic<DWORD>& last_error() {
  static std::atomic<DWORD> e{0};
  return e;
}

BOOL run(LPOPENFILENAMEA ofn, bool save) {
  last_error() = 0;
  FileDialog fd(ofn, save);
  DWORD err = 0;
  if (!fd.prepare(&err)) {
    last_error() = err;
    return FALSE;
  }
  const DLGTEMPLATE* custom = nullptr;
  if (ofn->Flags & OFN_ENABLETEMPLATEHANDLE) {
    // With this flag hInstance holds the template itself in memory, not a module.
    custom = reinterpret_cast<const DLGTEMPLATE*>(ofn->hInstance);
    if (!custom) {
      last_error() = CDERR_NOTEMPLATE;
      return FALSE;
    }
  } else if (ofn->Flags & OFN_ENABLETEMPLATE) {
    custom = ofn->lpTemplateName ? w32::dlg::find_template(ofn->hInstance, ofn->lpTemplateName)
                                 : nullptr;
    if (!custom) {
      last_error() = ofn->lpTemplateName ? CDERR_FINDRESFAILURE : CDERR_NOTEMPLATE;
      return FALSE;
    }
  }
  bool customised =
      (ofn->Flags & (OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE)) != 0;
  bool explorer = (ofn->Flags & OFN_EXPLORER) || !customised;
  INT_PTR r;
  if (explorer)
    r = run_explorer(fd, custom                          ? custom
                         : (ofn->Flags & OFN_ENABLEHOOK) ? empty_child_template()
                                                         : nullptr);
  else
    r = run_old_style(fd, custom ? custom : old_style_template(save));
  // Done before the result is looked at, so a cancelled or failed dialog restores the directory
  // too.
  if (ofn->Flags & OFN_NOCHANGEDIR) SetCurrentDirectoryA(fd.saved_directory.c_str());
  if (r == -1) {
    last_error() = CDERR_DIALOGFAILURE;
    return FALSE;
  }
  if (fd.error) {
    last_error() = fd.error;
    return FALSE;
  }
  // Cancel ends here as FALSE with the code still 0, which is how a caller tells it from a
  // failure.
  return r == IDOK && fd.accepted ? TRUE : FALSE;
}

}  // namespace
}  // namespace w32::comdlg

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) {
  return w32::comdlg::run(ofn, false);
}
BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn) {
  return w32::comdlg::run(ofn, true);
}
DWORD CommDlgExtendedError(void) {
  return w32::comdlg::last_error();
}

short GetFileTitleA(LPCSTR file, LPSTR buf, WORD size) {
  if (!file) return -1;
  const char* title = file;
  for (const char* p = file; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') title = p + 1;
  if (!*title || std::strpbrk(title, "*?<>|\"")) return -1;
  size_t need = std::strlen(title) + 1;
  // The answer counts the terminator: "Pic0.BMP" needs 9.
  if (!buf || size < need) return static_cast<short>(need);
  std::memcpy(buf, title, need);
  return 0;
}
