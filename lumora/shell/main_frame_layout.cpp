/*
 * The frame layout procedure, run after the capture window took a new size: the "Live Video"
 * window wraps the capture window in its border, the view places it, and the frame takes the
 * size whose view client area is exactly the "Live Video" window, but never narrower than the
 * toolbar. A picture larger than the screen's work area allows is shown scaled down to fit,
 * its aspect kept, as camera programs show an HD picture: the frame never grows past the
 * screen.
 */
#include <algorithm>

#include "shell/main_frame.h"
#include "shell/pelion_view.h"
#include "video/capture_state.h"
#include "video/format_caption.h"
#include "shell/resource_ids.h"

void CMainFrame::FitCaptureWindowToWorkArea() {
  CPelionView* view = GetPelionView();
  if (!view || m_bFullScreen) return;
  CRect frame, client, cap;
  GetWindowRect(&frame);
  view->GetClientRect(&client);
  ::GetWindowRect(g_hCapWnd, &cap);
  RECT work{};
  if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) return;
  const int room_w = (work.right - work.left) - (frame.Width() - client.Width()) -
                     2 * ::GetSystemMetrics(SM_CXBORDER);
  const int room_h = (work.bottom - work.top) - (frame.Height() - client.Height()) -
                     2 * ::GetSystemMetrics(SM_CYBORDER);
  if (room_w <= 0 || room_h <= 0 || (cap.Width() <= room_w && cap.Height() <= room_h)) return;
  // The picture is shown smaller (the preview scales it), its aspect kept; the format stays.
  const double scale = std::min(static_cast<double>(room_w) / cap.Width(),
                                static_cast<double>(room_h) / cap.Height());
  ::SetWindowPos(g_hCapWnd, nullptr, 0, 0, static_cast<int>(cap.Width() * scale),
                 static_cast<int>(cap.Height() * scale),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainFrame::FitLiveVideoWindow() {
  CPelionView* view = GetPelionView();
  if (!view || !view->m_wndLiveVideo.m_hWnd || !CaptureWindowExists()) return;
  FitCaptureWindowToWorkArea();
  CRect cap;
  ::GetWindowRect(g_hCapWnd, &cap);
  view->m_wndLiveVideo.SetWindowPos(nullptr, 0, 0,
                                    cap.Width() + 2 * ::GetSystemMetrics(SM_CXBORDER),
                                    cap.Height() + 2 * ::GetSystemMetrics(SM_CYBORDER),
                                    SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  view->PlaceLiveVideo();
}

void CMainFrame::ComputeFrameSize() {
  CPelionView* view = GetPelionView();
  if (!view || !view->m_wndLiveVideo.m_hWnd) return;
  CRect frame, client, live;
  GetWindowRect(&frame);
  view->GetClientRect(&client);
  view->m_wndLiveVideo.GetWindowRect(&live);
  m_nFrameHeight = frame.Height() - client.Height() + live.Height();
  m_nFrameWidth = std::max(frame.Width() - client.Width() + live.Width(), m_nMinFrameWidth);
}

void CMainFrame::LayoutForVideo() {
  FitLiveVideoWindow();
  ComputeFrameSize();
  SetWindowPos(nullptr, 0, 0, m_nFrameWidth, m_nFrameHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainFrame::ShowFormatCaption() {
  SetPaneTextById(ID_INDICATOR_FORMAT,
                  FormatCaption(g_curFormat.width, g_curFormat.height, g_curFormat.bitCount,
                                g_curFormat.compression));
}
