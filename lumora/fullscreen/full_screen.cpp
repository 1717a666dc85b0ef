/*
 * The full-screen command: the camera asked for 640 x 480, the display switched to 640 x 480
 * when it is wider (16 bits first, then 15, 8 and 24), and the frame moved so that the picture
 * starts at the screen's top-left corner with the caption, toolbar and borders off the
 * screen. Leaving restores the display mode and the frame, and one second later (timer 501,
 * the decrease command) the size of before.
 */
#include "fullscreen/full_screen.h"

#include <cstring>

#include "shell/main_frame.h"
#include "shell/pelion_view.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "video/dispatch_waiting.h"
#include "video/live_video_wnd.h"
#include "video/mouse_hook.h"
#include "video/restart_preview.h"
#include "video/size_steps.h"
#include "w32/avicap.h"

// Switches the frame between its window and full screen, keeping in frame members what the way
// back needs. Entering saves both rectangles and the video format first, then changes the camera
// format, the display mode and the frame's place, in that order. Leaving works from those saved
// rectangles, so it relies on an earlier entry. The display mode is touched only if the shared
// DirectDraw object was created beforehand.
LPDIRECTDRAW g_pDirectDraw = nullptr;

void CreateDirectDrawObject() {
  if (!g_pDirectDraw && DirectDrawCreate(nullptr, &g_pDirectDraw, nullptr) != DD_OK)
    g_pDirectDraw = nullptr;
}

void ReleaseDirectDrawObject() {
  if (g_pDirectDraw) g_pDirectDraw->Release();
  // Cleared so that a second release does nothing and a later create makes a new object.
  g_pDirectDraw = nullptr;
}

void CMainFrame::OnFullScreen() {
  if (m_bFullScreen)
    LeaveFullScreen();
  else
    EnterFullScreen();
}

void CMainFrame::EnterFullScreen() {
  if (!CaptureWindowExists()) return;
  CPelionView* view = GetPelionView();
  if (!view) return;
  // Both rectangles are taken before anything moves; their difference gives the view's offset
  // inside the frame, used on entry and on leaving.
  GetWindowRect(&m_rcSavedFrame);
  view->GetWindowRect(&m_rcSavedView);
  m_bFullScreen = 1;

  capGetVideoFormat(g_hCapWnd, m_savedVideoFormat, sizeof m_savedVideoFormat);
  BITMAPINFOHEADER h;
  std::memcpy(&h, m_savedVideoFormat, sizeof h);
  m_nSavedSizeIndex = SizeStepOfWidth(h.biWidth);
  PrepareSizeRequest(h, 640, 480);
  if (m_strChipTag != "OVT") h.biCompression = BI_RGB;
  unsigned char request[44];
  // The 44 bytes are the 40-byte header and the 4 that follow it; only the header is replaced, the
  // rest stays as the driver gave it.
  std::memcpy(request, m_savedVideoFormat, sizeof request);
  std::memcpy(request, &h, sizeof h);

  CWaitCursor wait;
  // A refusal does not end the entry: the current format is left alone and the preview is
  // restarted further down.
  const bool accepted = capSetVideoFormat(g_hCapWnd, request, sizeof request) != FALSE;
  if (accepted) TakeAsCurrentFormat(h);

  if (::GetSystemMetrics(SM_CXSCREEN) > 640 && g_pDirectDraw) {
    // Set before the outcome is known, so leaving asks for the old mode even when no depth was
    // accepted.
    m_bDisplayModeChanged = 1;
    const HRESULT level =
        g_pDirectDraw->SetCooperativeLevel(m_hWnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
    DispatchWaitingMessages();
    if (level == DD_OK) {
      // DirectDraw changes the mode only at the exclusive level, hence the check above; the first
      // depth accepted ends the loop.
      for (DWORD bits : {16u, 15u, 8u, 24u})
        if (g_pDirectDraw->SetDisplayMode(640, 480, bits) == DD_OK) break;
    }
    if (g_pDirectDraw->SetCooperativeLevel(m_hWnd, DDSCL_NORMAL) != DD_OK)
      ::MessageBoxA(m_hWnd, "Cannot Switch to Full Screen Video Mode!", "Direct Draw",
                    MB_OK | MB_ICONWARNING);
  }

  m_nSizeIndex = kFullScreenStep;
  if (g_pLiveVideoWnd) InstallLiveVideoMouseHook(g_pLiveVideoWnd->m_hWnd);
  view->m_bAlignLeftOnce = TRUE;

  const int border = ::GetSystemMetrics(SM_CXBORDER);
  // With the frame's left at 100, the view's at 104 and a border of 1, x is -5, which puts the
  // view's left edge at -1, just off the screen. The top is worked out the same way.
  const int x = m_rcSavedFrame.left - border - m_rcSavedView.left;
  const int y = m_rcSavedFrame.top - m_rcSavedView.top - ::GetSystemMetrics(SM_CYBORDER);
  const int width = 640 + 3 * border + 2 * ::GetSystemMetrics(SM_CXDLGFRAME);
  SetWindowPos(nullptr, x, y, width, 600, SWP_NOZORDER | SWP_NOACTIVATE);

  ::SetWindowPos(g_hCapWnd, nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (!accepted) RestartPreview();
  m_bEnableIncrease = 0;
  FitLiveVideoWindow();
  ComputeFrameSize();
  ::SetWindowPos(g_hCapWnd, nullptr, 0, 0, 640, 480, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(SW_SHOW);
  ShowFormatCaption();
}

void CMainFrame::LeaveFullScreen() {
  if (m_bDisplayModeChanged && g_pDirectDraw) {
    g_pDirectDraw->SetCooperativeLevel(m_hWnd, DDSCL_NORMAL);
    if (g_pDirectDraw->RestoreDisplayMode() != DD_OK)
      ::MessageBoxA(m_hWnd, "Cannot Switch Back to Original Video Mode!", "Direct Draw",
                    MB_OK | MB_ICONWARNING);
  }
  m_bDisplayModeChanged = 0;
  const int dlgX = ::GetSystemMetrics(SM_CXDLGFRAME);
  const int dlgY = ::GetSystemMetrics(SM_CYDLGFRAME);
  // The frame gets room for a 352 x 288 picture: with dialog frames of 3 and the view 50 below the
  // frame's top, 358 wide and 50 + 6 + 288 = 344 high.
  SetWindowPos(nullptr, m_rcSavedFrame.left, m_rcSavedFrame.top, 352 + 2 * dlgX,
               (m_rcSavedView.top - m_rcSavedFrame.top) + 2 * dlgY + 288,
               SWP_NOZORDER | SWP_NOACTIVATE);
  KillTimer(TIMER_RESTORE_SIZE);
  SetTimer(TIMER_RESTORE_SIZE, 1000);
}
