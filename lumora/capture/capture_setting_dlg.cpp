/*
 * The capture settings dialog; see capture_setting_dlg.h.
 */
#include "capture/capture_setting_dlg.h"

#include "res/dialog_layouts.h"
#include "shell/main_frame.h"
#include "shell/resource_ids.h"
#include "w32/commctrl_updown.h"
#include "w32/user_dialogs.h"

// Lets the user edit the frame rate, time limit and sound of a capture. The values live in
// m_fields, and DoDataExchange moves them to and from the controls whenever UpdateData runs. The
// spin handlers write the arrow position into m_fields and refresh the controls, while leaving an
// edit field reads the controls back and replaces a number out of range. The layout at the end
// supplies the controls that the message map and the handlers address by their IDs.
BEGIN_MESSAGE_MAP(CCaptureSettingDlg, CDialog)
ON_BN_CLICKED(IDC_ENABLE_TIME_LIMIT, OnEnableTimeLimit)
ON_EN_KILLFOCUS(IDC_TIME_LIMIT, OnTimeLimitKillFocus)
ON_EN_KILLFOCUS(IDC_FRAME_RATE, OnFrameRateKillFocus)
ON_NOTIFY(UDN_DELTAPOS, IDC_TIME_LIMIT_SPIN, OnTimeSpinDelta)
ON_NOTIFY(UDN_DELTAPOS, IDC_FRAME_RATE_SPIN, OnRateSpinDelta)
END_MESSAGE_MAP()

namespace {

// The largest position an up-down control can hold when its range is set with the 16-bit
// UDM_SETRANGE.
constexpr int kMaxSeconds = 32767;
constexpr int kMaxFrameRate = 30;
constexpr int kResetSeconds = 60;
constexpr int kResetFrameRate = 30;

// The range goes in with the upper limit in the low word. The buddy is set first because
// UDS_SETBUDDYINT makes the control write its position into the buddy's text.
void SetupSpin(HWND spin, HWND buddy, int low, int high, int pos) {
  ::SendMessageA(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  ::SendMessageA(spin, UDM_SETRANGE, 0, MAKELPARAM(high, low));
  ::SendMessageA(spin, UDM_SETPOS, 0, MAKELPARAM(pos, 0));
}

}  // namespace

// The dialog edits its own copy, so the caller's settings stay as they were.
CCaptureSettingDlg::CCaptureSettingDlg(const CaptureSettings& settings, CWnd* pParent)
    : CDialog(IDD_CAPTURE_SETTING, pParent), m_fields(settings) {}

void CCaptureSettingDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The locals pass between the record's fields and the controls in both directions; when loading,
  // they come back unchanged.
  int rate = m_fields.nFrameRate, seconds = m_fields.nTimeLimit;
  int limit = m_fields.bCanTimeLimit, audio = m_fields.bCanAudio;
  DDX_Text(pDX, IDC_FRAME_RATE, rate);
  DDX_Check(pDX, IDC_ENABLE_TIME_LIMIT, limit);
  DDX_Text(pDX, IDC_TIME_LIMIT, seconds);
  DDX_Check(pDX, IDC_CAPTURE_AUDIO, audio);
  m_fields.nFrameRate = rate;
  m_fields.nTimeLimit = seconds;
  m_fields.bCanTimeLimit = limit;
  m_fields.bCanAudio = audio;
}

BOOL CCaptureSettingDlg::OnInitDialog() {
  // The base class loads the controls from m_fields, so it runs before they are adjusted.
  CDialog::OnInitDialog();
  EnableTimeLimitControls(m_fields.bCanTimeLimit);
  HWND timeSpin = ::GetDlgItem(m_hWnd, IDC_TIME_LIMIT_SPIN);
  // Each pair is seconds held and step: the arrow moves by 1, after 2 seconds by 10 and after 5
  // seconds by 50, as the range is long.
  const UDACCEL accel[] = {{1, 1}, {2, 10}, {5, 50}};
  ::SendMessageA(timeSpin, UDM_SETACCEL, 3, reinterpret_cast<LPARAM>(accel));
  SetupSpin(timeSpin, ::GetDlgItem(m_hWnd, IDC_TIME_LIMIT), 1, kMaxSeconds, m_fields.nTimeLimit);
  SetupSpin(::GetDlgItem(m_hWnd, IDC_FRAME_RATE_SPIN), ::GetDlgItem(m_hWnd, IDC_FRAME_RATE), 1,
            kMaxFrameRate, m_fields.nFrameRate);
  return TRUE;
}

void CCaptureSettingDlg::EnableTimeLimitControls(BOOL bEnable) {
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TIME_LIMIT), bEnable);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TIME_LIMIT_SPIN), bEnable);
}

// Reads the check box directly, so m_fields.bCanTimeLimit follows only at the next
// UpdateData(TRUE).
void CCaptureSettingDlg::OnEnableTimeLimit() {
  EnableTimeLimitControls(::IsDlgButtonChecked(m_hWnd, IDC_ENABLE_TIME_LIMIT) == BST_CHECKED);
}

void CCaptureSettingDlg::OnTimeSpinDelta(NMHDR*, LRESULT* pResult) {
  const LRESULT pos = ::SendDlgItemMessageA(m_hWnd, IDC_TIME_LIMIT_SPIN, UDM_GETPOS, 0, 0);
  // The position is in the low word; the high word only reports an error.
  m_fields.nTimeLimit = LOWORD(pos);
  UpdateData(FALSE);
  *pResult = 0;
}

void CCaptureSettingDlg::OnRateSpinDelta(NMHDR*, LRESULT* pResult) {
  const LRESULT pos = ::SendDlgItemMessageA(m_hWnd, IDC_FRAME_RATE_SPIN, UDM_GETPOS, 0, 0);
  m_fields.nFrameRate = LOWORD(pos);
  UpdateData(FALSE);
  *pResult = 0;
}

void CCaptureSettingDlg::ResetOutOfRange(int& field, UINT nMessage, int nReset, int nEdit,
                                         int nSpin) {
  // The cast gives null when the main window is missing or of another class, and the brand and
  // model then serve as caption.
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  const std::string caption = frame ? frame->ProductCaption() : LUMORA_BRAND " " LUMORA_MODEL;
  ::MessageBoxA(m_hWnd, AfxLoadString(nMessage).c_str(), caption.c_str(), MB_OK);
  // The field, the spin position and the edit text are all set, so that the three agree after the
  // reset.
  field = nReset;
  ::SendDlgItemMessageA(m_hWnd, nSpin, UDM_SETPOS, 0, MAKELPARAM(nReset, 0));
  ::SetDlgItemTextA(m_hWnd, nEdit, std::to_string(nReset).c_str());
}

void CCaptureSettingDlg::OnTimeLimitKillFocus() {
  // When the exchange fails there is no new number to check.
  if (!UpdateData(TRUE)) return;
  // 1 and 32767 are accepted; 0 or 32768 brings the message and 60.
  if (m_fields.nTimeLimit >= 1 && m_fields.nTimeLimit <= kMaxSeconds) return;
  ResetOutOfRange(m_fields.nTimeLimit, IDS_TIME_LIMIT_RANGE, kResetSeconds, IDC_TIME_LIMIT,
                  IDC_TIME_LIMIT_SPIN);
}

void CCaptureSettingDlg::OnFrameRateKillFocus() {
  if (!UpdateData(TRUE)) return;
  // A rate of 31 is replaced by 30, which is also the upper limit.
  if (m_fields.nFrameRate >= 1 && m_fields.nFrameRate <= kMaxFrameRate) return;
  ResetOutOfRange(m_fields.nFrameRate, IDS_FRAME_RATE_RANGE, kResetFrameRate, IDC_FRAME_RATE,
                  IDC_FRAME_RATE_SPIN);
}

namespace lumora::res {

// Both spins start at x = 124, where their edit fields end (84 + 40). They have no automatic buddy
// style, so OnInitDialog has to pair them with the edits.
w32::dlg::Template CaptureSettingTemplate(const CaptureSettingTexts& texts) {
  using namespace w32::dlg;
  Template t;
  t.caption = texts.caption;
  t.cx = 208;
  t.cy = 95;
  // The label column is wide enough for the longest of the product's languages.
  t.items = {ltext(texts.frame_rate, 0xFFFF, 10, 12, 72, 8),
             edit_text(IDC_FRAME_RATE, 84, 10, 40, 13, ES_AUTOHSCROLL | WS_TABSTOP),
             control("", IDC_FRAME_RATE_SPIN, "msctls_updown32",
                     UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 124, 10, 10, 13),
             auto_check_box(texts.time_limit, IDC_ENABLE_TIME_LIMIT, 10, 32, 110, 10, WS_TABSTOP),
             ltext(texts.seconds, 0xFFFF, 20, 50, 62, 8),
             edit_text(IDC_TIME_LIMIT, 84, 48, 40, 13, ES_AUTOHSCROLL | WS_TABSTOP),
             control("", IDC_TIME_LIMIT_SPIN, "msctls_updown32",
                     UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 124, 48, 10, 13),
             auto_check_box(texts.audio, IDC_CAPTURE_AUDIO, 10, 70, 80, 10, WS_TABSTOP),
             def_push_button(texts.ok, IDOK, 152, 8, 50, 14, WS_TABSTOP),
             push_button(texts.cancel, IDCANCEL, 152, 26, 50, 14, WS_TABSTOP)};
  return t;
}

}  // namespace lumora::res
