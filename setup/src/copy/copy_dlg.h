/*
 * The copy dialog, which installs the copy list with a progress bar, and the next-disk prompt
 * it shows when the second-to-last record's source is missing.
 */
#ifndef SETUP_COPY_COPY_DLG_H
#define SETUP_COPY_COPY_DLG_H

#include <string>

#include "afx/afxwin.h"

class CCopyDlg : public CDialog {
 public:
  explicit CCopyDlg(const std::string& destination, CWnd* parent = nullptr);
  std::string m_strDestination;
  unsigned m_nCopiedBytes = 0;
  int m_nPercent = 0;
  int m_bAbort = 0;
  std::string m_strSourceDir;  // may change through the next-disk prompt
  RECT m_rcBar{};

  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id);
  void OnPaint();
  void OnLButtonDown(UINT flags, POINT point);
  void CopyFiles();
  DECLARE_MESSAGE_MAP()
};

class CNextDiskDlg : public CDialog {
 public:
  explicit CNextDiskDlg(int disk, CWnd* parent = nullptr);
  int m_nDisk;
  std::string m_strPath = "A:\\";
  char m_szPath[260] = {};
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnBrowse();
  DECLARE_MESSAGE_MAP()
};

namespace setup {
// The percent for a number of copied bytes, without overflow for any byte count.
int CopyPercent(unsigned copied_bytes);
}  // namespace setup

#endif
