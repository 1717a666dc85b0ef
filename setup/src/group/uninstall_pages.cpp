/*
 * The uninstall sheet; see uninstall_pages.h.
 *
 * The uninstaller deletes only what its lists and the copy list name, and only inside the
 * machine: the installation folder comes from an ini file another program could have written,
 * so a folder that resolves to nothing, or to somewhere outside the machine's drives, makes its
 * rows be skipped. "DestPath" is read whole; a cut-off folder would name another place.
 *
 * Every file the copy list put into the installation folder goes too (the application's
 * libraries are in no removal list); a file of the user's own keeps the folder.
 */
#include "group/uninstall_pages.h"

#include <cstring>
#include <optional>
#include <vector>

#include "app/main_frame.h"
#include "app/message_pump.h"
#include "app/product.h"
#include "app/setup_app.h"
#include "copy/copy_list.h"
#include "copy/progress_bar.h"
#include "group/program_group.h"
#include "group/uninstall_lists.h"
#include "removal/removal.h"
#include "res/resource_ids.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "wizard/wizard_pages.h"

namespace setup {
namespace {

bool Within(const std::filesystem::path& where, const std::filesystem::path& root) {
  auto r = root.begin();
  auto w = where.begin();
  for (; r != root.end(); ++r, ++w)
    if (w == where.end() || *r != *w) return false;
  return true;
}

// Inside one of the machine's mapped drives, wherever on the host that drive lives (C: may be
// any absolute folder). A drive that maps the host's whole file system (Z:) is the machine's
// window onto the host, not a place of its own, and never counts. Links are followed before
// the test, so none leads out.
bool InsideMachine(const std::string& folder) {
  namespace fs = std::filesystem;
  fs::path host;
  if (folder.empty() || !w32::path::to_host(folder, host)) return false;
  std::error_code ec;
  const fs::path where = fs::weakly_canonical(host, ec);
  if (ec) return false;
  const DWORD drives = w32::machine::mapped_drives();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (!(drives & (1u << (letter - 'A')))) continue;
    std::optional<fs::path> root = w32::machine::drive_root(letter);
    if (!root) continue;
    fs::path r = fs::weakly_canonical(*root, ec);
    if (ec || r == r.root_path()) continue;
    if (Within(where, r)) return true;
  }
  return false;
}

}  // namespace

// Both pages call this when they are set up. The removal page shows Next again after its work, and
// the final page asks the sheet for Finish.
void HideSheetButtons(CPropertyPage* page) {
  HWND sheet = page->GetSheet()->m_hWnd;
  for (int id : {IDC_SHEET_BACK, IDC_SHEET_NEXT, IDCANCEL})
    ::ShowWindow(::GetDlgItem(sheet, id), SW_HIDE);
}

bool UninstallFolderOfCode(int code, bool win2000, const std::string& page_folder,
                           std::string& folder, std::string& install_folder) {
  if (code == 5) {
    // In this mode the folder is the one CopyFiles stored in the ini file; in the other it is the
    // command line handed to the page.
    if (win2000) {
      std::vector<char> buf(32768);
      ::GetPrivateProfileStringA("DestPath", "DestPath", "", buf.data(),
                                 static_cast<DWORD>(buf.size()), "kestrane.ini");
      install_folder = buf.data();
    } else {
      install_folder = page_folder;
    }
    folder = install_folder;
  } else if (code >= 0 && code <= (win2000 ? 11 : 10)) {
    // The installation folder can be passed empty, since code 5 was dealt with above.
    FolderOfCode(code, CurrentStandardFolders(), win2000, std::string(), folder);
  }
  return InsideMachine(folder);
}

void RunUninstallSheet(CMainFrame* frame) {
  // The session's end may destroy (and so delete) the frame while the sheet runs.
  const HWND own = frame->m_hWnd;
  CSetupApp* app = SetupApp();
  CUninstallDlg removal(app->m_lpCmdLine ? app->m_lpCmdLine : "");
  CUninstallCompleteDlg complete;
  CPropertySheet sheet(kProductName);
  sheet.SetWizardMode();
  sheet.AddPage(&removal);
  sheet.AddPage(&complete);
  sheet.DoModal();
  if (::IsWindow(own)) ::PostMessageA(own, WM_CLOSE, 0, 0);
}

}  // namespace setup

BEGIN_MESSAGE_MAP(CUninstallDlg, CPropertyPage)
ON_WM_TIMER()
ON_WM_PAINT()
END_MESSAGE_MAP()

CUninstallDlg::CUninstallDlg(const std::string& install_folder)
    : CPropertyPage(IDD_UNINSTALL), m_strInstallFolder(install_folder) {}

BOOL CUninstallDlg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  setup::HideSheetButtons(this);
  m_nPercent = 0;
  m_rcBar = setup::ProgressBarRect(m_hWnd, IDC_PROGRESS_FRAME);
  SetTimer(102, 1500);
  return TRUE;
}

void CUninstallDlg::OnTimer(UINT_PTR id) {
  if (id != 102) return;
  KillTimer(102);
  const HWND own = m_hWnd;
  RunUninstallSteps();
  if (!::IsWindow(own)) return;  // the session ended while the steps ran
  ::ShowWindow(::GetDlgItem(m_hWnd, IDC_UNINSTALL_DONE), SW_SHOW);
  ::ShowWindow(::GetDlgItem(GetSheet()->m_hWnd, IDC_SHEET_NEXT), SW_SHOW);
}

void CUninstallDlg::OnPaint() {
  CPaintDC dc(this);
  setup::PaintProgressBar(dc, m_rcBar, m_nPercent, RGB(255, 0, 0));
}

void CUninstallDlg::RunUninstallSteps() {
  using namespace setup;
  const bool win2000 = SetupApp()->m_bWin2000 != 0;
  const std::vector<RemovalRow>& rows = UninstallList(win2000);
  const HWND page = m_hWnd;
  std::string folder, install;
  bool usable = false, install_usable = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int code = rows[i].folder_code;
    // A code outside the mode's range keeps the folder of the row before.
    if (code == 5 || (code >= 0 && code <= (win2000 ? 11 : 10)))
      usable = UninstallFolderOfCode(code, win2000, m_strInstallFolder, folder, install);
    if (code == 5) install_usable = usable;
    if (usable) ::DeleteFileA((folder + "\\" + rows[i].name).c_str());
    m_nPercent =
        static_cast<int>(100u * static_cast<unsigned>(i + 1) / static_cast<unsigned>(rows.size()));
    InvalidateRect(&m_rcBar);
    dispatch_pending_messages();
    // The session ended (its windows are gone): the program is to end, not to go on.
    if (page && !::IsWindow(page)) return;
  }
  if (install_usable) {
    for (const CopyRecord& r : CopyList())
      if (r.folder_code == 5 && std::strcmp(r.group_item, kDoNotCopy) != 0)
        ::DeleteFileA((install + "\\" + r.target).c_str());
    const std::string root = install.substr(0, 1) + ":\\";
    ::SetCurrentDirectoryA(root.c_str());
    ::RemoveDirectoryA(install.c_str());
  }
  const StandardFolders f = CurrentStandardFolders();
  ::SetCurrentDirectoryA("C:\\");
  ::RemoveDirectoryA((f.windows + "\\Rovere").c_str());
  ::SetCurrentDirectoryA("C:\\");
  ::RemoveDirectoryA((f.windows + "\\TWAIN_32\\ZARID").c_str());
  DeleteProgramGroup();
  UninstallInfSweep();
  if (page && !::IsWindow(page)) return;
  UninstallRegistrySweep();
}

CUninstallCompleteDlg::CUninstallCompleteDlg() : CPropertyPage(IDD_UNINSTALL_COMPLETE) {}

BOOL CUninstallCompleteDlg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  setup::HideSheetButtons(this);
  ::CheckRadioButton(m_hWnd, IDC_UNINSTALL_RESTART_NOW, IDC_UNINSTALL_RESTART_LATER,
                     IDC_UNINSTALL_RESTART_NOW);
  return TRUE;
}

BOOL CUninstallCompleteDlg::OnSetActive() {
  // Posted so that the sheet handles it after the page switch has finished, when its own button
  // changes can no longer override it.
  GetSheet()->PostMessage(setup::kSetWizardButtons, 0, setup::kButtonFinish);
  return CPropertyPage::OnSetActive();
}

BOOL CUninstallCompleteDlg::OnWizardFinish() {
  if (::IsDlgButtonChecked(m_hWnd, IDC_UNINSTALL_RESTART_NOW) != BST_CHECKED) return TRUE;
  // FALSE keeps the wizard open when the restart could not be started, so the user can choose to
  // restart later instead.
  return setup::RestartComputer() ? TRUE : FALSE;
}
