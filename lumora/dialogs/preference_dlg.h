/*
 * CPreferenceDlg (template 156): the two file-name prefixes of the settings record, that of
 * full-motion captures and that of snapshots. Leaving either box cuts its text at the first
 * ".", so a typed name with an extension becomes a prefix.
 */
#ifndef LUMORA_DIALOGS_PREFERENCE_DLG_H
#define LUMORA_DIALOGS_PREFERENCE_DLG_H

#include <string>

#include "afx/afxwin.h"

class CPreferenceDlg : public CDialog {
 public:
  CPreferenceDlg(const std::string& aviName, const std::string& bmpName, CWnd* pParent = nullptr);

  std::string m_strAviName;
  std::string m_strBmpName;

  void DoDataExchange(CDataExchange* pDX) override;
  void OnAviNameKillFocus();
  void OnBmpNameKillFocus();

  DECLARE_MESSAGE_MAP()

 private:
  void CutAtDot(int nID, std::string& name);
};

#endif
