/*
 * The main frame's life: construction (identity, chip configuration, settings), window
 * creation (status bar, rebar, toolbar, pop-up menus, the strip-sized first window), close,
 * destroy and destruction, and the message map that binds the command table.
 */
#include "shell/main_frame.h"

#include <algorithm>

#include "mail/compress_progress_dlg.h"
#include "mail/mail_copy.h"
#include "shell/pelion_app.h"
#include "shell/pelion_view.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "w32/avicap.h"
#include "capture/capture_status.h"
#include "capture/mpeg_wnd.h"
#include "fullscreen/full_screen.h"

// Builds the main window, takes it down again, and names the handler for each command and private
// message. The constructor prepares what needs no window: names, size limits, settings and helper
// objects. PreCreateWindow then fixes the style, and OnCreate makes the bars and menus and shrinks
// the frame to a strip. On the way out, OnClose closes the viewers and playback windows, OnDestroy
// ends a recording and lets go of the capture window, and the destructor deletes the remaining
// objects and saves the settings. The pane helpers at the end ignore calls made while the status
// bar has no window.
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_GETMINMAXINFO()
ON_COMMAND(ID_OPTIONS, OnOptions)
ON_COMMAND(ID_FULL_MOTION_CAPTURE, OnFullMotionCapture)
ON_COMMAND(ID_SNAPSHOT, OnSnapshot)
ON_COMMAND(ID_PLAYBACK, OnPlayback)
ON_COMMAND(ID_INCREASE_SIZE, OnIncreaseSize)
ON_COMMAND(ID_DECREASE_SIZE, OnDecreaseSize)
ON_COMMAND(ID_FULL_SCREEN, OnFullScreen)
ON_COMMAND(ID_ENHANCE_SNAPSHOT, OnEnhanceSnapshot)
ON_COMMAND(ID_HELP_ABOUT_MENU, OnHelpAbout)
ON_COMMAND(ID_VIDEO_FORMAT, OnVideoFormat)
ON_COMMAND(ID_VIDEO_SOURCE, OnVideoSource)
ON_COMMAND(ID_VIDEO_COMPRESSION, OnVideoCompression)
ON_COMMAND(ID_AUDIO_FORMAT, OnAudioFormat)
ON_COMMAND(ID_CAPTURE_SETTING, OnCaptureSetting)
ON_COMMAND(ID_PREFERENCE, OnPreference)
ON_COMMAND(ID_EXIT, OnExit)
ON_COMMAND(ID_HELP_CONTENTS, OnHelpContents)
ON_COMMAND(ID_HELP, OnHelpContents)
ON_COMMAND(ID_ABOUT, OnAbout)
ON_COMMAND(ID_SEND_MAIL, OnSendMail)
ON_COMMAND(ID_PREVIEW_MODE, OnPreviewMode)
ON_UPDATE_COMMAND_UI(ID_OPTIONS, OnUpdateOptions)
ON_UPDATE_COMMAND_UI(ID_VIDEO_FORMAT, OnUpdateFormat)
ON_UPDATE_COMMAND_UI(ID_FULL_MOTION_CAPTURE, OnUpdateCapture)
ON_UPDATE_COMMAND_UI(ID_SNAPSHOT, OnUpdateSnapshot)
ON_UPDATE_COMMAND_UI(ID_PLAYBACK, OnUpdatePlayback)
ON_UPDATE_COMMAND_UI(ID_DECREASE_SIZE, OnUpdateDecrease)
ON_UPDATE_COMMAND_UI(ID_INCREASE_SIZE, OnUpdateIncrease)
ON_UPDATE_COMMAND_UI(ID_FULL_SCREEN, OnUpdateOthers)
ON_UPDATE_COMMAND_UI(ID_ENHANCE_SNAPSHOT, OnUpdateOthers)
ON_UPDATE_COMMAND_UI(ID_HELP_ABOUT_MENU, OnUpdateOthers)
ON_MESSAGE(WM_VIEWER_ENDED, OnViewerEnded)
ON_MESSAGE(WM_SHOW_FORMAT, OnShowFormat)
ON_MESSAGE(WM_SHOW_TEXT, OnShowText)
ON_MESSAGE(WM_SHOW_STATUS, OnShowStatus)
ON_MESSAGE(WM_NO_DRIVER, OnNoDriver)
ON_MESSAGE(WM_PLAYBACK_ENDED, OnPlaybackEnded)
ON_MESSAGE(WM_CAPTURE_EVENT, OnCaptureEvent)
END_MESSAGE_MAP()

namespace {

// The button table: command ids in toolbar order; button i shows image i of the strips.
const UINT kButtons[] = {ID_OPTIONS,     ID_FULL_MOTION_CAPTURE, ID_SNAPSHOT,
                         ID_PLAYBACK,    ID_INCREASE_SIZE,       ID_DECREASE_SIZE,
                         ID_FULL_SCREEN, ID_ENHANCE_SNAPSHOT,    ID_HELP_ABOUT_MENU};
// Nine at present. The count also sets the toolbar band's width and the frame's least width, so
// another button widens both.
constexpr int kButtonCount = sizeof kButtons / sizeof kButtons[0];

// The order fixes the pane numbers CreateBars uses: 0 is the stretching message pane, 1 the
// format, 2 the viewer count.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_FORMAT, ID_INDICATOR_VIEWERS};

constexpr COLORREF kMaskColour = RGB(255, 0, 255);

}  // namespace

CMainFrame::CMainFrame() {
  m_strBrand = LUMORA_BRAND;
  m_strChipTag = AfxLoadString(IDS_CHIP_TAG);
  m_strModel = LUMORA_MODEL;
  // The frame's own window does not exist yet: the record window has no owner.
  m_pMpegWnd = new CMpegWnd(m_hWnd);

  CPelionApp* app = GetPelionApp();
  // Without an application object the NT name is used. A stored name replaces this default further
  // down, unless it is empty.
  m_strDriverName = (app == nullptr || app->m_bNtPlatform) ? "Microsoft WDM Image Capture (Win32)"
                                                           : "Microsoft WDM Image Capture";

  // The shipped chip cannot go below 160 x 120 nor above 640 x 480.
  if (m_strChipTag == "OVT") {
    // Steps on the size scale: "OVT" allows 1 to 5, another tag 0 to 6. The tag comes from the
    // string table, so a translated tag would change the limits.
    m_nMaxSizeIndex = 5;
    m_nMinSizeIndex = 1;
  } else {
    m_nMaxSizeIndex = 6;
    m_nMinSizeIndex = 0;
  }

  m_pProgressDlg = new CCompressProgressDlg;

  m_settingsStore.Load(m_settings);
  const std::string stored = CSettingsStore::LoadDriverName();
  if (!stored.empty()) m_strDriverName = stored;
  CreateDirectDrawObject();
}

CMainFrame::~CMainFrame() {
  if (m_hWnd)
    for (UINT_PTR id :
         {TIMER_ADJUST_SOURCE, TIMER_ADJUST_FORMAT, TIMER_RECHECK_SOURCE, TIMER_RECHECK_FORMAT})
      KillTimer(id);
  // Releasing the object also gives back a display mode full screen left switched.
  ReleaseDirectDrawObject();
  m_menuOptions.DestroyMenu();
  m_menuHelp.DestroyMenu();
  delete m_pProgressDlg;
  m_pProgressDlg = nullptr;
  // Viewers and playback windows told to close by the frame's end report back through
  // messages the frame no longer receives; their objects end here.
  for (CWnd*& w : pBrowser) {
    delete w;
    w = nullptr;
  }
  for (CWnd*& w : m_pPlaybackWnd) {
    delete w;
    w = nullptr;
  }
  delete m_pMpegWnd;
  m_pMpegWnd = nullptr;
  m_settingsStore.Save(m_settings);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
  // No maximize box and no sizing border: code sets the frame's size to follow the video. The 320
  // x 240 is only a starting size, since OnCreate sets another.
  cs.style &= ~(WS_MAXIMIZEBOX | WS_THICKFRAME);
  cs.hMenu = nullptr;
  cs.cx = 320;
  cs.cy = 240;
  return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCTA lpcs) {
  if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
  if (!CreateBars()) return -1;
  BuildPopupMenus();

  CRect button;
  m_wndToolBar.GetItemRect(0, &button);
  // With buttons 32 pixels wide and a frame metric of 4 this gives 9 * 32 + 2 * 4 + 7 = 303, which
  // replaces the starting value 352.
  m_nMinFrameWidth = kButtonCount * button.Width() + 2 * ::GetSystemMetrics(SM_CXFRAME) + 7;
  // Only the toolbar and the status bar until the camera's picture arrives.
  SetWindowPos(nullptr, 0, 0, m_nMinFrameWidth, 94, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RecalcLayout();
  return 0;
}

// Creates the status bar, then the rebar, then the toolbar that becomes the rebar's band. A bar
// that cannot be created gives false, which makes OnCreate fail; an image strip that does not load
// is passed over.
bool CMainFrame::CreateBars() {
  if (!m_wndStatusBar.Create(this) ||
      !m_wndStatusBar.SetIndicators(kIndicators, sizeof kIndicators / sizeof kIndicators[0]))
    return false;
  m_wndStatusBar.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH, 0);
  m_wndStatusBar.SetPaneInfo(1, ID_INDICATOR_FORMAT, SBPS_NORMAL, 120);
  m_wndStatusBar.SetPaneInfo(2, ID_INDICATOR_VIEWERS, SBPS_NORMAL, 15);
  m_wndStatusBar.SetPaneText(1, "Format");
  m_wndStatusBar.SetPaneText(2, "0");

  if (!m_wndReBar.Create(this, RBS_BANDBORDERS)) return false;

  if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP)) return false;
  CToolBarCtrl& bar = m_wndToolBar.GetToolBarCtrl();
  bar.SetButtonWidth(30, 30);
  bar.SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
  if (m_imgHot.Create(IDB_TOOLBAR_HOT, 24, 0, kMaskColour)) bar.SetHotImageList(&m_imgHot);
  if (m_imgNormal.Create(IDB_TOOLBAR_NORMAL, 24, 0, kMaskColour)) bar.SetImageList(&m_imgNormal);
  m_wndToolBar.ModifyStyle(0, TBSTYLE_TRANSPARENT | TBSTYLE_FLAT);
  m_wndToolBar.SetButtons(nullptr, kButtonCount);
  for (int i = 0; i < kButtonCount; ++i) m_wndToolBar.SetButtonInfo(i, kButtons[i], TBBS_BUTTON, i);
  m_wndToolBar.SetSizes(CSize(32, 32), CSize(24, 24));

  m_wndReBar.AddBar(&m_wndToolBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
  CRect button;
  // Measured after SetSizes, so that the rectangle has the final button size. The band may shrink
  // to one button and ideally holds all nine: 288 pixels with 32-pixel buttons.
  m_wndToolBar.GetItemRect(0, &button);
  REBARBANDINFOA band{};
  band.cbSize = sizeof band;
  band.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE | RBBIM_SIZE | RBBIM_STYLE;
  // Replaces the style passed to AddBar, so the gripper asked for there is not shown.
  band.fStyle = RBBS_NOGRIPPER;
  band.cxMinChild = static_cast<UINT>(button.Width());
  band.cyMinChild = static_cast<UINT>(button.Height());
  band.cx = band.cxIdeal = static_cast<UINT>(button.Width() * kButtonCount);
  m_wndReBar.GetReBarCtrl().SetBandInfo(0, &band);

  m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY |
                           CBRS_SIZE_FIXED);
  return true;
}

void CMainFrame::BuildPopupMenus() {
  // The texts are loaded once, here, and the menu keeps its own copy. Each item sends its command
  // through the message map, as a toolbar button does.
  auto item = [](CMenu& m, UINT text, UINT id) {
    m.AppendMenu(MF_STRING, id, AfxLoadString(text).c_str());
  };
  m_menuOptions.CreatePopupMenu();
  item(m_menuOptions, IDS_MENU_VIDEO_FORMAT, ID_VIDEO_FORMAT);
  item(m_menuOptions, IDS_MENU_VIDEO_SOURCE, ID_VIDEO_SOURCE);
  // The compressor a capture is written with is chosen here, beside the format it takes.
  item(m_menuOptions, IDS_MENU_VIDEO_COMPRESSION, ID_VIDEO_COMPRESSION);
  m_menuOptions.AppendMenu(MF_SEPARATOR);
  item(m_menuOptions, IDS_MENU_AUDIO_FORMAT, ID_AUDIO_FORMAT);
  m_menuOptions.AppendMenu(MF_SEPARATOR);
  item(m_menuOptions, IDS_MENU_CAPTURE_SETTING, ID_CAPTURE_SETTING);
  item(m_menuOptions, IDS_MENU_PREFERENCE, ID_PREFERENCE);
  m_menuOptions.AppendMenu(MF_SEPARATOR);
  item(m_menuOptions, IDS_MENU_EXIT, ID_EXIT);

  m_menuHelp.CreatePopupMenu();
  item(m_menuHelp, IDS_MENU_HELP, ID_HELP_CONTENTS);
  m_menuHelp.AppendMenu(MF_SEPARATOR);
  item(m_menuHelp, IDS_MENU_ABOUT, ID_ABOUT);
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  CFrameWnd::OnGetMinMaxInfo(lpMMI);
  lpMMI->ptMaxTrackSize.x = 800;
  lpMMI->ptMaxTrackSize.y = 600;
}

void CMainFrame::ReleaseCaptureWindow() {
  if (!CaptureWindowExists()) return;
  // Stop, then disconnect, while the window still exists. The close is only posted, so it is
  // handled after both requests, when messages are next taken from the queue.
  capCaptureStop(g_hCapWnd);
  capDriverDisconnect(g_hCapWnd);
  ::PostMessageA(g_hCapWnd, WM_CLOSE, 0, 0);
}

void CMainFrame::OnClose() {
  // The mail copy's save runs below this call and uses the frame: the close waits for it.
  if (MailCompressionRunning()) {
    CloseWhenCompressionEnds(m_hWnd);
    return;
  }
  // Sent, not posted, so each window has handled its WM_CLOSE before the base class closes the
  // frame. A slot may be empty or hold an object whose window is gone.
  for (CWnd* w : pBrowser)
    if (w && w->m_hWnd) ::SendMessageA(w->m_hWnd, WM_CLOSE, 0, 0);
  for (CWnd* w : m_pPlaybackWnd)
    if (w && w->m_hWnd) ::SendMessageA(w->m_hWnd, WM_CLOSE, 0, 0);
  CFrameWnd::OnClose();
}

void CMainFrame::OnDestroy() {
  // A recording still running is finished first, so that its file is complete.
  if (auto* mpeg = dynamic_cast<CMpegWnd*>(m_pMpegWnd)) mpeg->StopIfRecording();
  if (m_bFullScreen && m_bDisplayModeChanged && g_pDirectDraw) g_pDirectDraw->RestoreDisplayMode();
  CFrameWnd::OnDestroy();
  ReleaseCaptureWindow();
}

// Null when no view is active or the active one is of another class, so callers have to test the
// result.
CPelionView* CMainFrame::GetPelionView() const {
  return dynamic_cast<CPelionView*>(GetActiveView());
}

void CMainFrame::SetStatusText(const std::string& text) {
  if (m_wndStatusBar.m_hWnd) m_wndStatusBar.SetPaneText(0, text.c_str());
}

void CMainFrame::SetPaneTextById(UINT nID, const std::string& text) {
  if (!m_wndStatusBar.m_hWnd) return;
  // Turns the id into a position: ID_INDICATOR_VIEWERS gives 2. An id without a pane gives a
  // negative index, and the text is dropped.
  const int index = m_wndStatusBar.CommandToIndex(nID);
  if (index >= 0) m_wndStatusBar.SetPaneText(index, text.c_str());
}

std::string CMainFrame::GetPaneTextById(UINT nID) const {
  if (!m_wndStatusBar.m_hWnd) return "";
  const int index = m_wndStatusBar.CommandToIndex(nID);
  // An unknown id and a blank pane both give "", so a caller cannot tell them apart.
  return index >= 0 ? m_wndStatusBar.GetPaneText(index) : "";
}
