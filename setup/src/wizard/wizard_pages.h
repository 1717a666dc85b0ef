/*
 * The install wizard's pages and plain dialogs: Welcome, licence, destination, the closing
 * page, the exit confirmation and the directory chooser.
 */
#ifndef SETUP_WIZARD_WIZARD_PAGES_H
#define SETUP_WIZARD_WIZARD_PAGES_H

#include <string>

#include "afx/afxdlgs.h"

// Every install page asks before the sheet may cancel; true when the user chose Exit Setup.
bool ConfirmExitSetup(CWnd* parent);

class CWelcomeDlg : public CPropertyPage {
 public:
  CWelcomeDlg();
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnQueryCancel() override;
};

class CLicenseDlg : public CPropertyPage {
 public:
  CLicenseDlg();
  std::string m_strSavedNext, m_strSavedCancel;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnQueryCancel() override;
};

class CDestinationDlg : public CPropertyPage {
 public:
  CDestinationDlg();
  ~CDestinationDlg() override;
  // The destination, as a buffer and as a string; both always equal after any change.
  char m_szDestination[260] = {};
  std::string m_strDestination;
  void SetDestination(const char* path);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardNext() override;
  BOOL OnQueryCancel() override;
  void OnBrowse();
  DECLARE_MESSAGE_MAP()
};

// The one destination page of the run, for the directory chooser's hook.
extern CDestinationDlg* g_pDestinationDlg;

class CCompleteDlg : public CPropertyPage {
 public:
  CCompleteDlg();
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnWizardFinish() override;
};

class CExitDlg : public CDialog {
 public:
  explicit CExitDlg(CWnd* parent = nullptr);
};

namespace setup {

// The old-style folder chooser on a save-mode file dialog (template 137). The hook runs while
// it is open; the chooser ends with IDOK or IDCANCEL.
INT_PTR RunDirectoryChooser(CWnd* parent, const std::string& initial_folder, LPOFNHOOKPROC hook);

// The destination page's chooser hook: keeps the dialog open until the path is usable.
UINT_PTR CALLBACK DestinationChooserHook(HWND dlg, UINT message, WPARAM wp, LPARAM lp);

// Restarts the computer (the machine's session here); false when even the privileged request
// fails or the process token cannot be opened.
bool RestartComputer();

// Formats a template text with one to five string arguments, printf-style.
std::string Format(const std::string& pattern, const char* a = "", const char* b = "",
                   const char* c = "", const char* d = "", const char* e = "");

}  // namespace setup

#endif
