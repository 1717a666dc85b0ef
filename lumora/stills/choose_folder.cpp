/*
 * Browse of the timed-snapshot dialog: the platform's old-style file dialog on template 137,
 * which shows only the folder part (the hidden file name "Nodrel" merely lets it end with
 * OK), and its hook, which takes the folder from the "Path:" box and creates a missing one
 * when the user agrees.
 *
 * A relative folder lies in the application folder. A folder too long to hold the series'
 * file names is refused with a message rather than cut into some other name.
 */
#include <string>

#include "afx/afxdlgs.h"
#include "shell/resource_ids.h"
#include "stills/enhance_snapshot_dlg.h"
#include "stills/still_files.h"

namespace {

constexpr char kCaption[] = "Setup";

void WarnInvalid(HWND dlg, const std::string& folder) {
  const std::string text = "The specified directory:\n\n'" + folder +
                           "\n\nis invalid, incomplete or write protected. Please type a full path "
                           "with drive letter; for example 'C:\\APPS'.";
  ::MessageBoxA(dlg, text.c_str(), kCaption, MB_ICONWARNING | MB_OK);
}

// The answer to the dialog's OK: 0 lets it end, 1 keeps it open.
UINT_PTR FolderChosen(HWND dlg, CEnhanceSnapshotDlg& owner) {
  char path[256] = {};
  ::GetDlgItemTextA(dlg, stc1, path, sizeof path);
  const std::string folder = AbsoluteFolder(path);
  owner.m_strFolder = folder;
  if (!FolderFitsSeriesNames(folder)) {
    ::MessageBoxA(dlg, AfxLoadString(IDS_FOLDER_TOO_LONG).c_str(), kCaption,
                  MB_ICONWARNING | MB_OK);
    return 1;
  }
  if (_chdir(folder.c_str()) == 0) return 0;
  if (_mkdir(folder.c_str()) != 0) {
    WarnInvalid(dlg, folder);
    return 1;
  }
  _rmdir(folder.c_str());
  const std::string question = "The directory:\n\n'" + folder +
                               "'\n\ndoes not exist. Do you want the directory to be created?";
  if (::MessageBoxA(dlg, question.c_str(), kCaption, MB_ICONQUESTION | MB_YESNO) != IDYES) return 1;
  if (_mkdir(folder.c_str()) == 0) return 0;
  WarnInvalid(dlg, folder);
  return 1;
}

}  // namespace

UINT_PTR CALLBACK ChooseFolderHook(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
  CEnhanceSnapshotDlg* owner = g_pEnhanceSnapshotDlg;
  if (!owner) return 0;
  if (message == WM_INITDIALOG) {
    ::SetDlgItemTextA(dlg, stc1, owner->m_strFolder.c_str());
    return 0;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) return FolderChosen(dlg, *owner);
  return 0;
}

void CEnhanceSnapshotDlg::OnBrowse() {
  CFileDialog dlg(FALSE, nullptr, "Nodrel", OFN_LONGNAMES | OFN_HIDEREADONLY, nullptr, this);
  dlg.m_ofn.Flags &= ~OFN_EXPLORER;
  dlg.m_ofn.Flags |= OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;
  dlg.m_ofn.hInstance = AfxGetResourceHandle();
  dlg.m_ofn.lpTemplateName = MAKEINTRESOURCEA(IDD_CHOOSE_FOLDER);
  dlg.m_ofn.lpfnHook = ChooseFolderHook;
  dlg.m_ofn.lpstrInitialDir = m_strFolder.c_str();
  if (dlg.DoModal() == IDOK) UpdateData(FALSE);
}
