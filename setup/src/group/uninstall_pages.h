/*
 * The uninstall sheet's two pages: the removal with its progress bar, and the last page with
 * the restart choice.
 */
#ifndef SETUP_GROUP_UNINSTALL_PAGES_H
#define SETUP_GROUP_UNINSTALL_PAGES_H

#include <string>

#include "afx/afxdlgs.h"

class CMainFrame;

class CUninstallDlg : public CPropertyPage {
 public:
  explicit CUninstallDlg(const std::string& install_folder);
  std::string m_strInstallFolder;
  int m_nPercent = 0;
  RECT m_rcBar{};
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id);
  void OnPaint();
  void RunUninstallSteps();
  DECLARE_MESSAGE_MAP()
};

class CUninstallCompleteDlg : public CPropertyPage {
 public:
  CUninstallCompleteDlg();
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnWizardFinish() override;
};

namespace setup {

// Hides the sheet's Back, Next and Cancel buttons.
void HideSheetButtons(CPropertyPage* page);

// The uninstall sheet the hidden main frame's timer runs in the second stage.
void RunUninstallSheet(CMainFrame* frame);

// The folder of a removal row's code for the uninstaller; false when the row is to be skipped
// (a code that resolves to no folder, or a folder outside the machine).
bool UninstallFolderOfCode(int code, bool win2000, const std::string& page_folder,
                           std::string& folder, std::string& install_folder);

}  // namespace setup

#endif
