/*
 * CAboutDlg (template 100): the program icon, the product caption and the version.
 */
#ifndef LUMORA_DIALOGS_ABOUT_DLG_H
#define LUMORA_DIALOGS_ABOUT_DLG_H

#include "afx/afxwin.h"

// The version the About dialog shows.
#define LUMORA_VERSION_TEXT "1.5"

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();
  BOOL OnInitDialog() override;
};

#endif
