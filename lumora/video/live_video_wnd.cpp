/*
 * The "Live Video" window: its class, its timers and its own messages. The connection itself
 * is in camera_connection.cpp.
 */
#include "video/live_video_wnd.h"

#include <algorithm>
#include <cstring>

#include "shell/main_frame.h"
#include "shell/pelion_view.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "video/mouse_hook.h"
#include "w32/avicap.h"

CLiveVideoWnd* g_pLiveVideoWnd = nullptr;

namespace {
constexpr int kReasonMargin = 8;  // pixels around and between the band's lines
}  // namespace

BEGIN_MESSAGE_MAP(CLiveVideoWnd, CWnd)
ON_WM_CREATE()
ON_WM_TIMER()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDBLCLK()
ON_WM_DESTROY()
ON_MESSAGE(WM_DEVICECHANGE, OnDeviceChange)
END_MESSAGE_MAP()

CLiveVideoWnd::~CLiveVideoWnd() {
  if (g_pLiveVideoWnd == this) g_pLiveVideoWnd = nullptr;
}

BOOL CLiveVideoWnd::Create(CWnd* pView) {
  // The class brush is magenta; the window erases with the view's grey instead (see
  // OnEraseBkgnd). The brush lives as long as the class.
  static HBRUSH magenta = ::CreateSolidBrush(RGB(255, 0, 255));
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW), magenta,
                                   AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : nullptr);
  return CreateEx(WS_EX_APPWINDOW, cls, "Live Video", WS_CHILD | WS_BORDER, 0, 0, 402, 338,
                  pView->m_hWnd, nullptr);
}

int CLiveVideoWnd::OnCreate(LPCREATESTRUCTA lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  g_pLiveVideoWnd = this;
  DEV_BROADCAST_DEVICEINTERFACE_A filter{};
  filter.dbcc_size = sizeof filter;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  m_hDevNotify = ::RegisterDeviceNotificationA(m_hWnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  SetTimer(TIMER_FIRST_CONNECT, 10);
  return 0;
}

CMainFrame* CLiveVideoWnd::Frame() const {
  return dynamic_cast<CMainFrame*>(GetParentFrame());
}

bool CLiveVideoWnd::RequestCifFormat() {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = 352;
  h.biHeight = 288;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = 0;
  // The platform's format block is 44 bytes; the header leads it.
  unsigned char block[44] = {};
  std::memcpy(block, &h, sizeof h);
  return capSetVideoFormat(g_hCapWnd, block, sizeof block) != FALSE;
}

void CLiveVideoWnd::OnTimer(UINT_PTR nIDEvent) {
  KillTimer(nIDEvent);
  CMainFrame* frame = Frame();
  if (nIDEvent == TIMER_FIRST_CONNECT) {
    if (CaptureWindowExists()) RequestCifFormat();
    Connect();
    if (CaptureWindowExists() && RequestCifFormat() &&
        (g_curFormat.width != 352 || g_curFormat.height != 288)) {
      // A camera that came up in another size now delivers CIF: the windows, the frame and
      // the format pane follow, or they would describe a picture the camera no longer sends.
      FitToVideo(true);
    }
  } else if (nIDEvent == TIMER_RETRY_CONNECT && frame) {
    m_bRetryArmed = false;
    if (Connect()) {
      frame->PostMessage(WM_SHOW_STATUS, IDS_CONNECTED, 0);
    } else {
      ++g_nConnectFailures;
      frame->PostMessage(WM_SHOW_STATUS, IDS_TRY_CONNECTING, 0);
      if (g_nConnectFailures >= 20) frame->PostMessage(WM_SHOW_STATUS, IDS_CANT_CONNECT, 0);
    }
  }
}

void CLiveVideoWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (CaptureWindowExists() && ::GetParent(g_hCapWnd) == m_hWnd)
    ::SetWindowPos(g_hCapWnd, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CLiveVideoWnd::OnPaint() {
  // The capture window covers the client area; before it exists the erased grey shows, with
  // the reason a connection failed.
  CPaintDC dc(this);
  const std::vector<std::string> lines = ReasonLines();
  if (lines.empty()) return;
  RECT r;
  ::GetClientRect(m_hWnd, &r);
  HGDIOBJ old = ::SelectObject(dc.m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(dc.m_hDC, TRANSPARENT);
  ::SetTextColor(dc.m_hDC, RGB(255, 255, 255));
  TEXTMETRICA tm{};
  ::GetTextMetricsA(dc.m_hDC, &tm);
  RECT line = r;
  line.top = kReasonMargin;
  for (const std::string& text : lines) {
    line.bottom = line.top + tm.tmHeight;
    ::DrawTextA(dc.m_hDC, text.c_str(), static_cast<int>(text.size()), &line,
                DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    line.top = line.bottom + kReasonMargin / 2;
  }
  ::SelectObject(dc.m_hDC, old);
}

std::vector<std::string> CLiveVideoWnd::ReasonLines() const {
  if (!m_bShowReason) return {};
  std::vector<std::string> lines{AfxLoadString(IDS_CANT_CONNECT)};
  if (!m_strReason.empty()) lines.push_back(m_strReason);
  return lines;
}

void CLiveVideoWnd::ShowReason(const std::string& reason) {
  CMainFrame* frame = Frame();
  m_bShowReason = true;
  m_strReason = reason;
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA tm{};
  ::GetTextMetricsA(dc, &tm);
  int width = 0;
  for (const std::string& text : ReasonLines()) {
    SIZE ext{};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &ext);
    width = std::max(width, static_cast<int>(ext.cx));
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  // A band as wide as its longest line (within the screen), two lines high.
  const int border = 2 * ::GetSystemMetrics(SM_CXBORDER);
  width = std::min(width + 2 * kReasonMargin + border, ::GetSystemMetrics(SM_CXSCREEN) * 3 / 4);
  const int height =
      2 * tm.tmHeight + 2 * kReasonMargin + kReasonMargin / 2 + 2 * ::GetSystemMetrics(SM_CYBORDER);
  SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Invalidate(TRUE);
  if (!frame) return;
  if (CWnd* view = GetParent()) {
    if (auto* pelion = dynamic_cast<CPelionView*>(view)) pelion->PlaceLiveVideo();
  }
  frame->ComputeFrameSize();
  if (!frame->m_bFullScreen)
    frame->SetWindowPos(nullptr, 0, 0, frame->m_nFrameWidth, frame->m_nFrameHeight,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CLiveVideoWnd::HideReason() {
  if (!m_bShowReason) return;
  m_bShowReason = false;
  m_strReason.clear();
  Invalidate(TRUE);
}

BOOL CLiveVideoWnd::OnEraseBkgnd(HDC hdc) {
  // Magenta is the toolbar's mask colour: as a strip where the picture will be it looks like
  // a fault. Until the capture window covers this window it is part of the grey view.
  RECT r;
  ::GetClientRect(m_hWnd, &r);
  HBRUSH grey = ::CreateSolidBrush(kViewBackground);
  ::FillRect(hdc, &r, grey);
  ::DeleteObject(grey);
  return TRUE;
}

void CLiveVideoWnd::OnLButtonDblClk(UINT nFlags, POINT point) {
  CMainFrame* frame = Frame();
  if (frame && frame->m_bFullScreen) frame->LeaveFullScreen();
  CWnd::OnLButtonDblClk(nFlags, point);
}

void CLiveVideoWnd::OnDestroy() {
  RemoveLiveVideoMouseHook();
  if (m_hDevNotify) ::UnregisterDeviceNotification(m_hDevNotify);
  m_hDevNotify = nullptr;
  if (g_hCapWnd && ::GetParent(g_hCapWnd) == m_hWnd) g_hCapWnd = nullptr;
  if (g_pLiveVideoWnd == this) g_pLiveVideoWnd = nullptr;
  CWnd::OnDestroy();
}
