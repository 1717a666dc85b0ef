/*
 * The preference dialog and its command; see preference_dlg.h.
 */
#include "dialogs/preference_dlg.h"

#include "shell/main_frame.h"
#include "shell/resource_ids.h"

// Edits copies of the two prefixes and writes them to the settings only when the dialog closes
// with OK. A box losing the focus has its text shortened, and the data exchange then moves text
// between boxes and members under a length limit.
BEGIN_MESSAGE_MAP(CPreferenceDlg, CDialog)
ON_EN_KILLFOCUS(IDC_AVI_NAME, OnAviNameKillFocus)
ON_EN_KILLFOCUS(IDC_BMP_NAME, OnBmpNameKillFocus)
END_MESSAGE_MAP()

namespace {
constexpr int kMaxPrefix = 256;
}

CPreferenceDlg::CPreferenceDlg(const std::string& aviName, const std::string& bmpName,
                               CWnd* pParent)
    : CDialog(IDD_PREFERENCE, pParent), m_strAviName(aviName), m_strBmpName(bmpName) {}

void CPreferenceDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_AVI_NAME, m_strAviName);
  DDV_MaxChars(pDX, m_strAviName, kMaxPrefix);
  DDX_Text(pDX, IDC_BMP_NAME, m_strBmpName);
  DDV_MaxChars(pDX, m_strBmpName, kMaxPrefix);
}

void CPreferenceDlg::CutAtDot(int nID, std::string& name) {
  std::string text = GetDlgItem(nID)->GetWindowText();
  const size_t dot = text.find('.');
  if (dot == std::string::npos) return;
  // "clip.01.avi" becomes "clip", and ".avi" becomes an empty prefix.
  text.resize(dot);
  name = text;
  // The box is rewritten along with the member, since a later exchange reads the box and would
  // bring the uncut text back.
  SetDlgItemText(nID, text.c_str());
}

void CPreferenceDlg::OnAviNameKillFocus() {
  CutAtDot(IDC_AVI_NAME, m_strAviName);
}

void CPreferenceDlg::OnBmpNameKillFocus() {
  CutAtDot(IDC_BMP_NAME, m_strBmpName);
}

void CMainFrame::OnPreference() {
  CPreferenceDlg dlg(m_settings.szAviName, m_settings.szBmpName, this);
  if (dlg.DoModal() != IDOK) return;
  m_settings.szAviName = dlg.m_strAviName;
  m_settings.szBmpName = dlg.m_strBmpName;
}
