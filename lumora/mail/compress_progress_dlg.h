/*
 * CCompressProgressDlg: the small modeless dialog (template 177) that shows how far the mail
 * copy's compression has come and lets the user stop it. Its window handle and the abort flag
 * are program-wide, read by the save's progress function.
 */
#ifndef LUMORA_MAIL_COMPRESS_PROGRESS_DLG_H
#define LUMORA_MAIL_COMPRESS_PROGRESS_DLG_H

#include <string>

#include "afx/afxwin.h"

#define IDD_COMPRESS_PROGRESS 177
#define IDC_PROGRESS_PERCENT 1018
#define IDC_PROGRESS_TEXT 1019

class CCompressProgressDlg : public CDialog {
 public:
  CCompressProgressDlg() = default;

  // Creates the window from template 177 without an owner, for a source file's name and
  // extension (kept to 259 characters).
  BOOL Show(const std::string& source_name);
  BOOL OnInitDialog() override;
  // The Stop button: raises the abort flag and destroys the window.
  void OnCancel() override;

  char m_szSourceName[260] = {};
};

// The progress dialog's window while it exists, and the flag its Stop button raises.
extern HWND g_hCompressDlg;
extern int g_bAbortCompress;

// Registers template 177 with lumora's resources.
void RegisterCompressProgressTemplate();

#endif
