/*
 * The camera connection of the "Live Video" window: the capture window is made afresh for each
 * attempt, the driver is found by its description among the ten driver indices, connected,
 * and the preview started; the window, the view and the frame then take the picture's size.
 *
 * A missing driver ends the program (after telling the user); a driver that does not answer
 * (the camera unplugged) leaves a retry armed on timer 1033, and the reason the driver gives
 * (its error callback) is shown in this window until a connection succeeds. A camera lost
 * after connecting (its capture window reports the driver error and has let the driver go) is
 * connected again at once, which fails the same way while it is away, and a device arriving
 * meanwhile brings the retry forward.
 *
 * Every connection asks the camera for the program's current format, not the camera's own: a
 * camera plugged in again, or one that came late, comes back at the size the frame has.
 */
#include <cstring>
#include <string>

#include "shell/main_frame.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "video/live_video_wnd.h"
#include "video/restart_preview.h"
#include "video/size_steps.h"
#include "w32/avicap.h"
#include "w32/user_dialogs.h"

int FindCaptureDriver(const std::string& strDriverName) {
  for (UINT i = 0; i < 10; ++i) {
    char name[260] = {};
    char version[260] = {};
    if (!capGetDriverDescriptionA(i, name, sizeof name, version, sizeof version)) continue;
    if (strDriverName == name) return static_cast<int>(i);
  }
  return -1;
}

namespace {

void DestroyCaptureWindow() {
  if (g_hCapWnd) ::DestroyWindow(g_hCapWnd);
  g_hCapWnd = nullptr;
}

// The driver's last word on why it could not connect (or lost its camera), for the window.
std::string g_strDriverReason;

LRESULT CALLBACK ConnectErrorCallback(HWND, int nID, LPCSTR lpsz) {
  if (nID != 0 && lpsz) g_strDriverReason = lpsz;
  return 1;
}

// The program's format (the CIF size of the first connection until it has one of its own),
// in a 44-byte format block.
bool RequestProgramFormat() {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biPlanes = 1;
  h.biWidth = g_curFormat.width > 0 ? g_curFormat.width : 352;
  h.biHeight = g_curFormat.height > 0 ? g_curFormat.height : 288;
  h.biBitCount = g_curFormat.width > 0 && g_curFormat.bitCount ? g_curFormat.bitCount : 24;
  h.biCompression = g_curFormat.width > 0 ? g_curFormat.compression : 0;
  unsigned char block[44] = {};
  std::memcpy(block, &h, sizeof h);
  if (capSetVideoFormat(g_hCapWnd, block, sizeof block)) return true;
  if (h.biCompression == 0 && h.biBitCount == 24) return false;
  // The size in plain RGB, where the camera cannot give the compression.
  h.biCompression = 0;
  h.biBitCount = 24;
  std::memcpy(block, &h, sizeof h);
  return capSetVideoFormat(g_hCapWnd, block, sizeof block) != FALSE;
}

}  // namespace

int CLiveVideoWnd::Connect() {
  CMainFrame* frame = Frame();
  if (!frame) return 0;
  const std::string caption = frame->ProductCaption();
  frame->SetWindowText(caption.c_str());

  g_hCapWnd = capCreateCaptureWindowA(nullptr, WS_CHILD, 0, 0, 352, 288, m_hWnd, 0);

  const int index = FindCaptureDriver(frame->m_strDriverName);
  if (index < 0) {
    ::MessageBoxA(frame->m_hWnd, AfxLoadString(IDS_NO_DRIVER).c_str(), caption.c_str(), MB_OK);
    DestroyCaptureWindow();
    frame->PostMessage(WM_NO_DRIVER);
    return 0;
  }
  g_strDriverReason.clear();
  capSetCallbackOnError(g_hCapWnd, ConnectErrorCallback);
  if (!capDriverConnect(g_hCapWnd, index)) {
    DestroyCaptureWindow();
    ShowReason(g_strDriverReason);
    ArmRetry();
    frame->PostMessage(WM_SHOW_STATUS, IDS_CANT_CONNECT, 0);
    return 0;
  }
  capSetCallbackOnError(g_hCapWnd, nullptr);
  HideReason();
  RequestProgramFormat();

  capPreviewRate(g_hCapWnd, 33);
  capPreview(g_hCapWnd, TRUE);
  capPreviewScale(g_hCapWnd, TRUE);
  FitToVideo(false);
  RestartPreview();
  return 1;
}

void CLiveVideoWnd::FitToVideo(bool bBothSizeFlags) {
  CMainFrame* frame = Frame();
  if (!frame || !ReadCurrentVideoFormat()) return;

  const int step = SizeStepOfWidth(g_curFormat.width);
  frame->m_nSizeIndex = step;
  if (bBothSizeFlags) {
    frame->m_bEnableDecrease = step > frame->m_nMinSizeIndex;
    frame->m_bEnableIncrease = step < frame->m_nMaxSizeIndex;
  } else {
    if (step > frame->m_nMinSizeIndex && step >= frame->m_nMaxSizeIndex)
      frame->m_bEnableIncrease = 0;
    if (step <= frame->m_nMinSizeIndex) frame->m_bEnableDecrease = 0;
  }

  const int width = static_cast<int>(g_curFormat.width);
  const int height = static_cast<int>(g_curFormat.height);
  ::SetWindowPos(g_hCapWnd, nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  frame->FitLiveVideoWindow();
  frame->ComputeFrameSize();
  if (!frame->m_bFullScreen)
    frame->SetWindowPos(nullptr, 0, 0, frame->m_nFrameWidth, frame->m_nFrameHeight,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  // What was asked of the camera: uncompressed 24-bit RGB.
  g_curFormat.bitCount = 24;
  g_curFormat.compression = 0;
  frame->PostMessage(WM_SHOW_FORMAT, static_cast<WPARAM>(width), MAKELPARAM(24, height));
}

void CLiveVideoWnd::ArmRetry() {
  SetTimer(TIMER_RETRY_CONNECT, 2000);
  m_bRetryArmed = true;
}

void CLiveVideoWnd::LoseConnection() {
  DestroyCaptureWindow();
  // At once: a camera taking the test camera's place is there now; one that went away fails
  // as any connection does (the retry armed, "Can't connect the device" and its reason).
  CMainFrame* frame = Frame();
  if (Connect() && frame) frame->PostMessage(WM_SHOW_STATUS, IDS_CONNECTED, 0);
}

LRESULT CLiveVideoWnd::OnDeviceChange(WPARAM wParam, LPARAM) {
  if (wParam != DBT_DEVNODES_CHANGED) return TRUE;
  if (CaptureWindowExists() && ::GetParent(g_hCapWnd) == m_hWnd) {
    // Only a driver the capture window let go because its camera went away; the hand-over to
    // the MPEG record window disconnects it on purpose.
    CAPSTATUS st{};
    CAPDRIVERCAPS caps{};
    if (capGetStatus(g_hCapWnd, &st, sizeof st) && st.dwReturn == IDS_CAP_DRIVER_ERROR &&
        !capDriverGetCaps(g_hCapWnd, &caps, sizeof caps))
      LoseConnection();
  } else if (m_bRetryArmed) {
    KillTimer(TIMER_RETRY_CONNECT);
    OnTimer(TIMER_RETRY_CONNECT);
  }
  return TRUE;
}
