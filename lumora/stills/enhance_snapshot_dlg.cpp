/*
 * The timed-snapshot dialog; see enhance_snapshot_dlg.h. The folder dialog and its hook are in
 * choose_folder.cpp.
 *
 * The total is checked when its box is left rather than on every keystroke, so a half-typed
 * number brings one prompt at most and the prompt cannot re-enter the check.
 */
#include "stills/enhance_snapshot_dlg.h"

#include <algorithm>

#include "shell/main_frame.h"
#include "shell/pelion_app.h"
#include "shell/resource_ids.h"
#include "shell/file_places.h"
#include "stills/still_files.h"
#include "w32/machine.h"

// Collects the values for a delayed single snapshot or a series, and runs the series from a window
// timer. OnSnapAfter and OnSnapEvery switch between the two groups of controls. OnStartSingle
// leaves the delay with the main frame and closes the dialog; OnStartSeries bounds the values,
// settles the folder and starts the timer. Each tick in OnTimer numbers one picture, rearms the
// timer until the total is reached and calls TimedSnapshot. The picture counter and the running
// flag live in the frame, which must therefore outlive the dialog.
CEnhanceSnapshotDlg* g_pEnhanceSnapshotDlg = nullptr;

BEGIN_MESSAGE_MAP(CEnhanceSnapshotDlg, CDialog)
ON_WM_TIMER()
ON_BN_CLICKED(IDC_SNAP_AFTER, OnSnapAfter)
ON_BN_CLICKED(IDC_SNAP_EVERY, OnSnapEvery)
ON_EN_CHANGE(IDC_TOTAL, OnTotalChange)
ON_EN_KILLFOCUS(IDC_TOTAL, OnTotalKillFocus)
ON_BN_CLICKED(IDC_START_SINGLE, OnStartSingle)
ON_BN_CLICKED(IDC_START_SERIES, OnStartSeries)
ON_BN_CLICKED(IDC_STOP_SERIES, OnStopSeries)
ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
END_MESSAGE_MAP()

namespace {

constexpr char kJpeg[] = "*.JPG";
constexpr char kBmp[] = "*.BMP";
// Short, so the first picture comes almost at once yet takes the same path through OnTimer as the
// later ones.
constexpr UINT kFirstPictureMs = 20;

unsigned Bound(int value, unsigned lo, unsigned hi) {
  // Compared unsigned, as the boxes' values are taken: a negative entry counts as very large.
  const auto v = static_cast<unsigned>(value);
  // With bounds 2 and 999, an entry of 0 gives 2, while -5 becomes 4294967291 and gives 999.
  return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace

// Measures the whole frame window, borders included: on the NT platform a width of 639 still
// offers JPEG and 640 does not.
bool JpegOffered(const CMainFrame& frame) {
  CPelionApp* app = GetPelionApp();
  CRect r;
  frame.GetWindowRect(&r);
  return !(app && app->m_bNtPlatform && r.Width() >= 640);
}

CEnhanceSnapshotDlg::CEnhanceSnapshotDlg(CMainFrame* pFrame)
    : CDialog(IDD_ENHANCE_SNAPSHOT, pFrame), m_pFrame(pFrame) {
  m_strFormat = JpegOffered(*pFrame) ? kJpeg : kBmp;
  // On the desktop a series starts among the user's pictures; the program's own machine keeps
  // its folder on drive C:.
  if (w32::machine::user_files() == w32::machine::UserFiles::Desktop)
    m_strFolder = PicturesFolder();
  g_pEnhanceSnapshotDlg = this;
}

CEnhanceSnapshotDlg::~CEnhanceSnapshotDlg() {
  // Cleared only if it still points here, so another dialog's registration survives.
  if (g_pEnhanceSnapshotDlg == this) g_pEnhanceSnapshotDlg = nullptr;
}

void CEnhanceSnapshotDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Each DDV check directly follows the exchange of its own field, since a failed check returns
  // the focus to the control exchanged last.
  DDX_Text(pDX, IDC_FOLDER, m_strFolder);
  DDV_MaxChars(pDX, m_strFolder, 256);
  DDX_CBString(pDX, IDC_FORMAT, m_strFormat);
  DDV_MaxChars(pDX, m_strFormat, 8);
  DDX_Text(pDX, IDC_TOTAL, m_nTotal);
  DDX_Text(pDX, IDC_INTERVAL, m_nInterval);
  DDX_Text(pDX, IDC_DELAY, m_nDelay);
}

void CEnhanceSnapshotDlg::Enable(std::initializer_list<int> ids, BOOL enable) {
  for (int id : ids) ::EnableWindow(::GetDlgItem(m_hWnd, id), enable);
}

BOOL CEnhanceSnapshotDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  HWND list = ::GetDlgItem(m_hWnd, IDC_FORMAT);
  if (JpegOffered(*m_pFrame))
    ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kJpeg));
  ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kBmp));

  // Beside the main window, or over it when the picture is large.
  CRect r;
  m_pFrame->GetWindowRect(&r);
  // A frame at left 200 and right 560 puts the dialog at 560; one starting at 400 puts it at 0. A
  // frame 640 or wider overrides both.
  int x = r.left <= 300 ? r.right : 0;
  if (r.Width() >= 640) x = r.left;
  SetWindowPos(nullptr, x, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);

  // Nothing can be started before a mode is picked. IDOK is not enabled again by any handler here;
  // OnStartSingle calls OnOK itself.
  Enable({IDC_DELAY, IDC_START_SINGLE, IDC_FOLDER, IDC_INTERVAL, IDC_TOTAL, IDC_BROWSE,
          IDC_START_SERIES, IDC_STOP_SERIES, IDC_FORMAT, IDOK},
         FALSE);
  return TRUE;
}

void CEnhanceSnapshotDlg::OnSnapAfter() {
  Enable({IDC_DELAY, IDC_START_SINGLE}, TRUE);
  ::CheckDlgButton(m_hWnd, IDC_SNAP_EVERY, BST_UNCHECKED);
  Enable({IDC_FOLDER, IDC_INTERVAL, IDC_TOTAL, IDC_BROWSE, IDC_START_SERIES, IDC_STOP_SERIES,
          IDC_FORMAT},
         FALSE);
}

void CEnhanceSnapshotDlg::OnSnapEvery() {
  Enable({IDC_DELAY, IDC_START_SINGLE}, FALSE);
  ::CheckDlgButton(m_hWnd, IDC_SNAP_AFTER, BST_UNCHECKED);
  Enable({IDC_FOLDER, IDC_INTERVAL, IDC_TOTAL, IDC_BROWSE, IDC_FORMAT}, TRUE);
  Enable({IDC_START_SERIES}, m_nTotal != 0);
}

void CEnhanceSnapshotDlg::OnTotalChange() {
  // Only a number that reads cleanly counts while the user types; the check comes later.
  BOOL read = FALSE;
  const int total = static_cast<int>(::GetDlgItemInt(m_hWnd, IDC_TOTAL, &read, TRUE));
  // An empty box or a lone minus sign does not read, and m_nTotal keeps its last value.
  if (!read) return;
  m_nTotal = total;
  if (total != 0) Enable({IDC_START_SERIES}, TRUE);
}

void CEnhanceSnapshotDlg::OnTotalKillFocus() {
  // A failed check shows a message box, which takes the focus and can send this notification again
  // from inside UpdateData; the flag turns that inner call away.
  if (m_bValidating) return;
  m_bValidating = true;
  if (UpdateData(TRUE) && m_nTotal != 0) Enable({IDC_START_SERIES}, TRUE);
  m_bValidating = false;
}

void CEnhanceSnapshotDlg::OnStartSingle() {
  if (!UpdateData(TRUE)) return;
  m_pFrame->m_nSnapDelay = m_nDelay;
  // The timer belongs to the frame because one of the dialog's own would end with its window.
  m_pFrame->SetTimer(TIMER_SNAPSHOT_FIRST, 200);
  Enable({IDC_DELAY, IDC_START_SINGLE, IDC_SNAP_AFTER, IDC_SNAP_EVERY}, FALSE);
  ::Sleep(300);
  OnOK();
}

void CEnhanceSnapshotDlg::OnStartSeries() {
  if (!UpdateData(TRUE)) return;
  m_nTotal = static_cast<int>(Bound(m_nTotal, 2, 999));
  m_nInterval = static_cast<int>(Bound(m_nInterval, 10, 86400));
  m_nDelay = static_cast<int>(Bound(m_nDelay, 1, 3600));
  const std::string folder = AbsoluteFolder(m_strFolder);
  if (!FolderFitsSeriesNames(folder)) {
    MessageBox(AfxLoadString(IDS_FOLDER_TOO_LONG).c_str(), m_pFrame->ProductCaption().c_str(),
               MB_ICONWARNING);
    return;
  }
  m_strFolder = folder;
  UpdateData(FALSE);
  // A series whose pictures cannot be stored would run on showing nothing: say so instead.
  if (!FolderIsWritable(m_hWnd, m_strFolder)) return;
  // A text that names no entry stores the pictures as BMP, which keeps every pixel.
  HWND list = ::GetDlgItem(m_hWnd, IDC_FORMAT);
  if (::SendMessageA(list, CB_FINDSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(m_strFormat.c_str())) == CB_ERR)
    ::SendMessageA(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(kBmp));

  Enable({IDC_STOP_SERIES}, TRUE);
  Enable({IDC_START_SERIES, IDC_FOLDER, IDC_INTERVAL, IDC_TOTAL, IDC_BROWSE, IDC_FORMAT,
          IDC_SNAP_AFTER, IDC_SNAP_EVERY},
         FALSE);
  if (_chdir(m_strFolder.c_str()) != 0) _mkdir(m_strFolder.c_str());
  SetTimer(TIMER_SERIES_PICTURE, kFirstPictureMs);
}

int CEnhanceSnapshotDlg::SelectedFormat() const {
  HWND list = ::GetDlgItem(m_hWnd, IDC_FORMAT);
  const LRESULT sel = ::SendMessageA(list, CB_GETCURSEL, 0, 0);
  if (sel == CB_ERR) return 1;
  char text[16] = {};
  // CB_GETLBTEXT takes no buffer size, so the length is checked first: 15 characters and the
  // terminator just fit.
  if (::SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0) >=
      static_cast<LRESULT>(sizeof text))
    return 1;
  ::SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
  return ::lstrcmpiA(text, kJpeg) == 0 ? 0 : 1;
}

void CEnhanceSnapshotDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != TIMER_SERIES_PICTURE) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  KillTimer(nIDEvent);
  // A series never replaces a picture of its folder: it goes on after the highest number
  // there, and the counter holds the number it used.
  const int n = std::max(m_pFrame->m_nSeriesPicture, HighestSeriesNumber(m_strFolder)) + 1;
  m_pFrame->m_nSeriesPicture = n;
  const int taken = ++m_pFrame->m_nSeriesTaken;
  const std::string base = SeriesBaseName(m_strFolder, n);
  if (taken < m_nTotal) {
    m_pFrame->m_bSeriesRunning = 1;
    SetTimer(TIMER_SERIES_PICTURE, static_cast<UINT>(m_nInterval) * 1000);
  } else {
    m_pFrame->m_nSeriesPicture = 0;
    m_pFrame->m_nSeriesTaken = 0;
    Enable({IDC_STOP_SERIES}, FALSE);
    Enable({IDC_SNAP_AFTER, IDC_SNAP_EVERY}, TRUE);
    ::CheckDlgButton(m_hWnd, IDC_SNAP_EVERY, BST_UNCHECKED);
    m_pFrame->m_bSeriesRunning = 0;
  }
  m_pFrame->TimedSnapshot(base, SelectedFormat());
}

void CEnhanceSnapshotDlg::OnStopSeries() {
  // Pictures already in a viewer are still stored, as each viewer runs its own timer.
  KillTimer(TIMER_SERIES_PICTURE);
  Enable({IDC_SNAP_AFTER, IDC_SNAP_EVERY}, TRUE);
  Enable({IDC_STOP_SERIES}, FALSE);
  ::CheckDlgButton(m_hWnd, IDC_SNAP_EVERY, BST_UNCHECKED);
  m_pFrame->m_bSeriesRunning = 0;
}

void CEnhanceSnapshotDlg::OnOK() {
  m_pFrame->m_bSeriesRunning = 0;
  CDialog::OnOK();
}

void CEnhanceSnapshotDlg::OnCancel() {
  KillTimer(TIMER_SERIES_PICTURE);
  m_pFrame->m_bSeriesRunning = 0;
  EndDialog(IDCANCEL);
}
