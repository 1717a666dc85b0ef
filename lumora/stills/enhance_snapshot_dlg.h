/*
 * CEnhanceSnapshotDlg (template 196): the timed snapshots. One mode takes a single ordinary
 * snapshot after a delay, through the main frame's timers, once the dialog has closed; the
 * other takes a series of pictures into a folder at a fixed interval while the dialog stays
 * open, each shown for a moment in a viewer and then stored as snap001, snap002, ... in BMP
 * or JPEG. The folder is chosen with the platform's old-style file dialog on template 137,
 * whose hook (ChooseFolderHook) reaches the dialog through one global pointer.
 */
#ifndef LUMORA_STILLS_ENHANCE_SNAPSHOT_DLG_H
#define LUMORA_STILLS_ENHANCE_SNAPSHOT_DLG_H

#include <string>

#include "afx/afxwin.h"

class CMainFrame;

class CEnhanceSnapshotDlg : public CDialog {
 public:
  explicit CEnhanceSnapshotDlg(CMainFrame* pFrame);
  ~CEnhanceSnapshotDlg() override;

  std::string m_strFolder = "C:\\SnapShot";
  std::string m_strFormat;
  int m_nTotal = 0;
  int m_nInterval = 60;
  int m_nDelay = 10;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  void OnSnapAfter();
  void OnSnapEvery();
  void OnTotalChange();
  void OnTotalKillFocus();
  void OnStartSingle();
  void OnStartSeries();
  void OnStopSeries();
  void OnBrowse();
  void OnTimer(UINT_PTR nIDEvent);

  DECLARE_MESSAGE_MAP()

 private:
  CMainFrame* m_pFrame;
  bool m_bValidating = false;
  void Enable(std::initializer_list<int> ids, BOOL enable);
  // The picture format of the selected list entry: 0 JPEG, 1 BMP.
  int SelectedFormat() const;
};

// Whether the series may be stored as JPEG: not on the NT family with a live picture of 640
// pixels or more, where only BMP is offered.
bool JpegOffered(const CMainFrame& frame);

// The dialog while it exists, for the folder dialog's hook.
extern CEnhanceSnapshotDlg* g_pEnhanceSnapshotDlg;

UINT_PTR CALLBACK ChooseFolderHook(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

#endif
