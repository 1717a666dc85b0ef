/*
 * The destination page and its directory chooser.
 */
#include <cstring>

#include "afx/afxdlgs.h"
#include "app/product.h"
#include "res/resource_ids.h"
#include "w32/kernel.h"
#include "w32/winver.h"
#include "wizard/wizard_pages.h"

// Lets the user choose the folder to install into, checks or creates it, and offers the restart on
// a separate closing page. The path is kept as a buffer and as a string, and SetDestination brings
// both in line. The chooser's hook is a plain callback, so it reaches the page through this
// pointer, which the constructor sets and the destructor clears. While browsing, the hook writes
// the buffer alone, and OnBrowse then settles which copy wins.
CDestinationDlg* g_pDestinationDlg = nullptr;

namespace {

// The system's language: the first byte of the language of USER.EXE's version information.
int SystemLanguageByte() {
  char path[MAX_PATH];
  ::GetSystemDirectoryA(path, sizeof path);
  std::strcat(path, "\\USER.EXE");
  DWORD size = ::GetFileVersionInfoSizeA(path, nullptr);
  // Zero stands for a version block that cannot be read; the caller then leaves the Japanese text
  // unformatted.
  if (!size) return 0;
  std::string block(size, '\0');
  if (!::GetFileVersionInfoA(path, 0, size, block.data())) return 0;
  LPVOID p = nullptr;
  UINT len = 0;
  if (!::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &p, &len) || len < 2) return 0;
  // The block starts with a little-endian language word, so byte 0 is its low half: 0x0411,
  // Japanese, is stored as 11 04 and gives 17.
  return static_cast<const unsigned char*>(p)[0];
}

void FormatControl(CWnd* page, int id) {
  CWnd* c = page->GetDlgItem(id);
  if (!c) return;
  page->SetDlgItemText(id, setup::Format(c->GetWindowText(), setup::kProductName).c_str());
}

}  // namespace

BEGIN_MESSAGE_MAP(CDestinationDlg, CPropertyPage)
ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CDestinationDlg::CDestinationDlg() : CPropertyPage(IDD_DESTINATION) {
  g_pDestinationDlg = this;
  SetDestination((std::string("C:\\") + setup::kProductName).c_str());
}

CDestinationDlg::~CDestinationDlg() {
  if (g_pDestinationDlg == this) g_pDestinationDlg = nullptr;
}

void CDestinationDlg::SetDestination(const char* path) {
  const std::string text = path;  // path may be the buffer itself
  std::strncpy(m_szDestination, text.c_str(), sizeof m_szDestination - 1);
  // strncpy adds no terminator when the path fills the buffer. Longer text is cut to 259
  // characters, and the string is taken from the cut buffer so that both agree.
  m_szDestination[sizeof m_szDestination - 1] = 0;
  m_strDestination = m_szDestination;
}

BOOL CDestinationDlg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  char windows[MAX_PATH] = {};
  ::GetWindowsDirectoryA(windows, sizeof windows);
  if (windows[0]) {
    // Only the drive letter changes: with Windows in D:\WINDOWS the default on C: moves to D:.
    m_szDestination[0] = windows[0];
    SetDestination(m_szDestination);
  }
  SetDlgItemText(IDC_DESTINATION, m_szDestination);
  FormatControl(this, IDC_DEST_INSTALL_TEXT);
  FormatControl(this, IDC_DEST_CANCEL_TEXT);
  if (SystemLanguageByte() == 17) FormatControl(this, IDC_DEST_JAPANESE_TEXT);
  return TRUE;
}

BOOL CDestinationDlg::OnSetActive() {
  GetSheet()->PostMessage(setup::kSetWizardButtons, 0, setup::kButtonBack | setup::kButtonNext);
  return CPropertyPage::OnSetActive();
}

void CDestinationDlg::OnBrowse() {
  if (setup::RunDirectoryChooser(this, m_strDestination, setup::DestinationChooserHook) == IDOK) {
    SetDestination(m_szDestination);
    SetDlgItemText(IDC_DESTINATION, m_szDestination);
  } else {
    // The hook may have copied a path it then refused; the page keeps what it showed.
    SetDestination(m_strDestination.c_str());
  }
}

LRESULT CDestinationDlg::OnWizardNext() {
  ::WinExec("usb_uns.exe", SW_HIDE);
  ::CreateDirectoryA(m_szDestination, nullptr);
  GetSheet()->EndDialog(IDOK);
  // -1 keeps the sheet from turning to another page, as EndDialog has already ended it.
  return -1;
}

BOOL CDestinationDlg::OnQueryCancel() {
  // FALSE keeps the wizard open. After a confirmed exit RemoveDirectoryA takes away an empty
  // folder only, so one that holds files stays.
  if (!ConfirmExitSetup(this)) return FALSE;
  ::RemoveDirectoryA(m_szDestination);
  return TRUE;
}

namespace setup {

INT_PTR RunDirectoryChooser(CWnd* parent, const std::string& initial_folder, LPOFNHOOKPROC hook) {
  CFileDialog dlg(FALSE, nullptr, "Nodrel", OFN_HIDEREADONLY | OFN_LONGNAMES, nullptr, parent);
  // Without the Explorer style the hook gets the dialog's own messages, which it needs to catch
  // the OK command.
  dlg.m_ofn.Flags &= ~OFN_EXPLORER;
  dlg.m_ofn.Flags |= OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;
  dlg.m_ofn.lpTemplateName = MAKEINTRESOURCEA(IDD_CHOOSE_DIRECTORY);
  dlg.m_ofn.lpfnHook = hook;
  // The dialog borrows this pointer until DoModal returns, so the string must not change
  // meanwhile; the hook writes m_szDestination, not m_strDestination.
  dlg.m_ofn.lpstrInitialDir = initial_folder.c_str();
  return dlg.DoModal();
}

UINT_PTR CALLBACK DestinationChooserHook(HWND dlg, UINT message, WPARAM wp, LPARAM) {
  CDestinationDlg* page = g_pDestinationDlg;
  if (!page) return 0;
  if (message == WM_INITDIALOG) {
    ::SetDlgItemTextA(dlg, stc1, page->m_szDestination);
    return TRUE;
  }
  if (message != WM_COMMAND || LOWORD(wp) != IDOK) return 0;
  char path[260] = {};
  ::GetDlgItemTextA(dlg, stc1, path, sizeof path);
  std::memcpy(page->m_szDestination, path, sizeof path);
  // 0 passes OK on to the dialog; 1 swallows it and keeps the dialog open. An existing folder
  // passes here and becomes the current directory.
  if (::SetCurrentDirectoryA(path)) return 0;
  const std::string invalid = std::string("The specified directory:\n\n'") + path +
                              "'\n\nis invalid, incomplete or write protected. Please type a full "
                              "path with drive letter; for example 'C:\\APPS'.";
  // A trial create and remove finds out whether the path can be made before the user is asked.
  // CreateDirectoryA makes one level, so C:\A\B fails while C:\A is missing.
  if (!::CreateDirectoryA(path, nullptr)) {
    ::MessageBoxA(dlg, invalid.c_str(), kBoxCaption, MB_OK | MB_ICONWARNING);
    return 1;
  }
  ::RemoveDirectoryA(path);
  const std::string ask = std::string("The directory:\n\n'") + path +
                          "'\n\ndoes not exist. Do you want the directory to be created?";
  if (::MessageBoxA(dlg, ask.c_str(), kBoxCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return 1;
  if (::CreateDirectoryA(path, nullptr)) return 0;
  ::MessageBoxA(dlg, invalid.c_str(), kBoxCaption, MB_OK | MB_ICONWARNING);
  return 1;
}

}  // namespace setup

CCompleteDlg::CCompleteDlg() : CPropertyPage(IDD_COMPLETE) {}

BOOL CCompleteDlg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  ::CheckRadioButton(m_hWnd, IDC_RESTART_NOW, IDC_RESTART_LATER, IDC_RESTART_NOW);
  return TRUE;
}

BOOL CCompleteDlg::OnSetActive() {
  GetSheet()->PostMessage(setup::kSetWizardButtons, 0, setup::kButtonFinish);
  ::ShowWindow(::GetDlgItem(GetSheet()->m_hWnd, IDCANCEL), SW_HIDE);
  return CPropertyPage::OnSetActive();
}

BOOL CCompleteDlg::OnWizardFinish() {
  if (::IsDlgButtonChecked(m_hWnd, IDC_RESTART_NOW) == BST_CHECKED) setup::RestartComputer();
  // The sheet may close whether or not the restart request succeeded.
  return TRUE;
}
