/*
 * The MPEG record window; see mpeg_wnd.h.
 *
 * Beyond the recording itself the window makes sure of four things: a recording stopped by
 * the time limit gives the main window its live picture and toolbar back, a file the disk cut
 * short ends the recording as the time limit does and is reported with how far it got, a
 * recorder that could not start leaves no file behind, and a camera unplugged while recording
 * ends the recording at once (the file complete), says so and gives the main window its
 * picture back.
 */
#include "capture/mpeg_wnd.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "capture/capture_status.h"
#include "capture/mpeg_stream_time.h"
#include "grabwin/grabwin.h"
#include "reelrec/reelrec.h"
#include "shell/main_frame.h"
#include "shell/resource_ids.h"
#include "video/live_video_wnd.h"
#include "w32/avicap.h"
#include "w32/gdi.h"
#include "w32/kernel.h"
#include "w32/user_draw.h"

BEGIN_MESSAGE_MAP(CMpegWnd, CWnd)
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_MPEG_CAMERA_LOST, OnCameraLost)
END_MESSAGE_MAP()

namespace {

constexpr int kDefaultTimeLimit = 5;
constexpr UINT kWatchMs = 250;

std::string ApplicationTitle() {
  CWinApp* app = AfxGetApp();
  return app && app->m_pszAppName ? app->m_pszAppName : AfxLoadString(0xE000);
}

CMainFrame* MainFrame() {
  return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

// The recording's capture window lost its camera: called on its capture thread, it hands the
// capture's text to the record window's thread.
std::mutex g_lostLock;
std::string g_strLostText;

LRESULT CALLBACK MpegCaptureError(HWND hCapture, int nID, LPCSTR lpsz) {
  if (nID != IDS_CAP_DRIVER_ERROR || !lpsz) return 1;
  {
    std::lock_guard<std::mutex> g(g_lostLock);
    g_strLostText = lpsz;
  }
  ::PostMessageA(::GetParent(hCapture), WM_MPEG_CAMERA_LOST, 0, 0);
  return 1;
}

}  // namespace

UINT MpegTimeLimitMs(int nSeconds) {
  if (nSeconds <= 0 || nSeconds > static_cast<int>(UINT_MAX / 1000)) nSeconds = kDefaultTimeLimit;
  return static_cast<UINT>(nSeconds) * 1000u;
}

CMpegWnd::CMpegWnd(HWND hParent) {
  const char* cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                        static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)),
                                        ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(128)));
  const int x = ::GetSystemMetrics(SM_CXSCREEN) > 640 ? 137 : 47;
  const int y = ::GetSystemMetrics(SM_CXSCREEN) > 640 ? 126 : 76;
  CreateEx(WS_EX_TOOLWINDOW, cls, "MpegWin", WS_POPUP | WS_CHILD, x, y, 320, 240, hParent, nullptr);
}

CMpegWnd::~CMpegWnd() {
  StopIfRecording();
  if (m_hWnd) DestroyWindow();
}

void CMpegWnd::Start(RECT rcCapture) {
  m_bRecording = 1;
  m_bStopOwed = 1;
  if (VFW_InitializeCaptureWindow(m_hWnd, 1, 0, 0, 320, 240, &m_hCapture, m_nDriverIndex,
                                  m_dCaptureRate) == 1)
    VFW_SetOverlay(m_hCapture);
  else
    ::MessageBoxA(m_hWnd, "Error : Capture device initialize ", ApplicationTitle().c_str(), MB_OK);

  ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
  ::SetCapture(m_hWnd);
  SetWindowPos(nullptr, rcCapture.left, rcCapture.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(SW_SHOW);

  CMainFrame* frame = MainFrame();
  // The capture command refuses longer paths; nothing longer is ever cut to another name.
  const char* path = frame ? frame->m_szLastCaptureFile : "";
  const size_t n = strnlen(path, sizeof m_szOutputPath - 1);
  std::memcpy(m_szOutputPath, path, n);
  m_szOutputPath[n] = '\0';
  capSetCallbackOnError(m_hCapture, MpegCaptureError);
  m_bRecorderStarted =
      quorra_mpeg1_recorder_start(m_hCapture, m_nRecordWidth, m_nRecordHeight, m_nVideoBitRate,
                                  m_nPictureRateCode, m_szOutputPath) == 1;
  if (!m_bRecorderStarted)
    ::MessageBoxA(m_hWnd, "Error: init recorder", ApplicationTitle().c_str(), MB_OK);

  CRect rc;
  GetWindowRect(&rc);
  MoveWindow(rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
  Invalidate(TRUE);

  if (m_bRecorderStarted) SetTimer(TIMER_MPEG_WATCH, kWatchMs);
  CWinApp* app = AfxGetApp();
  if (app && app->GetProfileInt("Main", "EnableTimeLimit", 0) != 0)
    SetTimer(TIMER_MPEG_END, MpegTimeLimitMs(static_cast<int>(
                                 app->GetProfileInt("Main", "TimeLimit", kDefaultTimeLimit))));
}

void CMpegWnd::StopRecording() {
  // Once per recording: a close in the half second before the tidy-up finds it stopped, and
  // its file (complete, or cut by the disk) is not taken for what a failed start left.
  if (!m_bStopOwed) return;
  m_bStopOwed = 0;
  KillTimer(TIMER_MPEG_END);
  KillTimer(TIMER_MPEG_WATCH);
  quorra_mpeg1_recorder_stop();
  ::ReleaseCapture();
  ReportRecordingEnd();
}

void CMpegWnd::StopIfRecording() {
  if (!m_bRecording) return;
  StopRecording();
  m_bRecording = 0;
  ReleaseCaptureWindow();
}

void CMpegWnd::ReleaseCaptureWindow() {
  if (!m_hCapture) return;
  VFW_DisconnectDriver(m_hCapture);
  // Each recording makes its own capture window: the one of a finished recording goes.
  if (::IsWindow(m_hCapture)) ::DestroyWindow(m_hCapture);
  m_hCapture = nullptr;
}

void CMpegWnd::ReportRecordingEnd() {
  if (!m_bRecorderStarted) {
    // Whatever the failed start created holds no recording.
    ::DeleteFileA(m_szOutputPath);
    return;
  }
  m_bRecorderStarted = 0;
  if (quorra_mpeg1_recorder_written_whole()) return;
  const unsigned seconds = MpegStreamSeconds(m_szOutputPath);
  char text[128];
  std::snprintf(text, sizeof text, AfxLoadString(IDS_DISK_FULL_CUT).c_str(), seconds / 60,
                seconds % 60);
  ::MessageBoxA(m_hWnd, text, ApplicationTitle().c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void CMpegWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == TIMER_MPEG_WATCH) {
    // Nothing more reaches the file: the recording ends now, not at the user's click.
    if (quorra_mpeg1_recorder_written_whole()) return;
    nIDEvent = TIMER_MPEG_END;
  }
  if (nIDEvent == TIMER_MPEG_END) {
    StopRecording();
    SetTimer(TIMER_MPEG_TIDY, 500);
  } else if (nIDEvent == TIMER_MPEG_TIDY) {
    KillTimer(TIMER_MPEG_TIDY);
    ReleaseCaptureWindow();
    ShowWindow(SW_HIDE);
    m_bRecording = 0;
    if (g_pLiveVideoWnd && g_pLiveVideoWnd->m_hWnd)
      ::SetTimer(g_pLiveVideoWnd->m_hWnd, TIMER_MPEG_TIDY, 500, nullptr);
    // The main window's picture and toolbar come back as after any capture.
    if (CMainFrame* frame = MainFrame())
      frame->PostMessage(WM_CAPTURE_EVENT, kReconnectAfterRecording, 0);
  }
  CWnd::OnTimer(nIDEvent);
}

LRESULT CMpegWnd::OnCameraLost(WPARAM, LPARAM) {
  if (!m_bRecording) return 0;
  // The recording ends here, its file complete; the main picture reconnects as after any
  // recording, and the user is told why, as the program tells capture errors.
  StopRecording();
  OnTimer(TIMER_MPEG_TIDY);
  std::string text;
  {
    std::lock_guard<std::mutex> g(g_lostLock);
    text.swap(g_strLostText);
  }
  CMainFrame* frame = MainFrame();
  const std::string caption = frame ? frame->ProductCaption() : ApplicationTitle();
  ::MessageBoxA(m_hWnd, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
  return 0;
}

void CMpegWnd::OnLButtonDown(UINT nFlags, POINT point) {
  if (m_bRecording == 1) {
    StopRecording();
    m_bRecording = 0;
    SendMessage(WM_CLOSE);
    CWnd* main = AfxGetMainWnd();
    // The frame's end deletes this object: nothing of it is touched after the close.
    if (main) main->SendMessage(WM_CLOSE);
    // The program's own name: the platform runs it again in this process once it has ended.
    ::WinExec("Lumora", SW_SHOW);
    return;
  }
  CWnd::OnLButtonDown(nFlags, point);
}
