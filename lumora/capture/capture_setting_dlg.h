/*
 * CCaptureSettingDlg: the capture settings dialog (template 155, "Capture setting"): frame
 * rate, the time limit and its switch, and the sound switch, each with its spin where it has
 * one. It works on a copy of the settings record's four numbers, given back only by OK.
 *
 * A value out of range is put right as soon as its edit loses the focus: the user is told the
 * range and the field takes its reset value (60 seconds, 30 frames per second).
 */
#ifndef LUMORA_CAPTURE_CAPTURE_SETTING_DLG_H
#define LUMORA_CAPTURE_CAPTURE_SETTING_DLG_H

#include "afx/afxwin.h"
#include "shell/settings.h"

#define IDD_CAPTURE_SETTING 155
#define IDC_FRAME_RATE 1000
#define IDC_TIME_LIMIT 1002
#define IDC_FRAME_RATE_SPIN 1004
#define IDC_ENABLE_TIME_LIMIT 1006
#define IDC_TIME_LIMIT_SPIN 1008
#define IDC_CAPTURE_AUDIO 1010

class CCaptureSettingDlg : public CDialog {
 public:
  CCaptureSettingDlg(const CaptureSettings& settings, CWnd* pParent);

  CaptureSettings m_fields;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnEnableTimeLimit();
  void OnTimeLimitKillFocus();
  void OnFrameRateKillFocus();
  void OnTimeSpinDelta(NMHDR* pNMHDR, LRESULT* pResult);
  void OnRateSpinDelta(NMHDR* pNMHDR, LRESULT* pResult);

  DECLARE_MESSAGE_MAP()

 private:
  void EnableTimeLimitControls(BOOL bEnable);
  // Tells the user the range, then puts the field, its spin and its edit at the reset value.
  void ResetOutOfRange(int& field, UINT nMessage, int nReset, int nEdit, int nSpin);
};

// Template 155 is made per language with lumora's other dialogs (res/dialog_layouts.h).

#endif
