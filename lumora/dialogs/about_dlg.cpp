/*
 * The About dialog and the application's About command; see about_dlg.h.
 */
#include "dialogs/about_dlg.h"

#include <string>

#include "lumora/product.h"
#include "shell/pelion_app.h"
#include "shell/resource_ids.h"

// Fills the About box from the product caption and version constants once the base class has
// initialised the dialog, and runs it modally on the application's command.
CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText((std::string("About ") + lumora::kProductCaption).c_str());
  SetDlgItemText(IDC_ABOUT_CAPTION, lumora::kProductCaption);
  SetDlgItemText(IDC_ABOUT_VERSION, LUMORA_VERSION_TEXT);
  return TRUE;
}

void CPelionApp::OnAppAbout() {
  CAboutDlg dlg;
  dlg.DoModal();
}
