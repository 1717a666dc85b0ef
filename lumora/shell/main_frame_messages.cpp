/*
 * The main frame's six private messages: viewers and playback windows reporting their end
 * (the frame deletes them), the status texts of the connection and of a capture, the format
 * caption, and the close request of a connection that found no driver.
 *
 * The slot numbers come from other windows' messages; one outside its table is ignored.
 */
#include <string>

#include "shell/main_frame.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "video/format_caption.h"

LRESULT CMainFrame::OnViewerEnded(WPARAM wParam, LPARAM) {
  if (wParam >= static_cast<WPARAM>(kBrowserSlots)) return 1;
  delete pBrowser[wParam];
  pBrowser[wParam] = nullptr;
  if (nBrowserCount > 0) --nBrowserCount;
  // A timed series counts its pictures itself.
  if (!m_bSeriesRunning) SetPaneTextById(ID_INDICATOR_VIEWERS, std::to_string(nBrowserCount));
  return 1;
}

LRESULT CMainFrame::OnShowFormat(WPARAM wParam, LPARAM lParam) {
  SetPaneTextById(ID_INDICATOR_FORMAT, FormatCaption(static_cast<long>(wParam), HIWORD(lParam),
                                                     LOWORD(lParam), g_curFormat.compression));
  return 1;
}

LRESULT CMainFrame::OnShowText(WPARAM, LPARAM lParam) {
  if (lParam) SetStatusText(reinterpret_cast<const char*>(lParam));
  return 1;
}

LRESULT CMainFrame::OnShowStatus(WPARAM wParam, LPARAM lParam) {
  if (wParam)
    SetStatusText(AfxLoadString(static_cast<UINT>(wParam)));
  else if (lParam)
    SetStatusText(reinterpret_cast<const char*>(lParam));
  return 1;
}

LRESULT CMainFrame::OnNoDriver(WPARAM, LPARAM) {
  // The platform's close: the program ends without asking the child windows first.
  CFrameWnd::OnClose();
  return 1;
}

LRESULT CMainFrame::OnPlaybackEnded(WPARAM wParam, LPARAM) {
  if (wParam >= static_cast<WPARAM>(kPlaybackSlots)) return 1;
  delete m_pPlaybackWnd[wParam];
  m_pPlaybackWnd[wParam] = nullptr;
  if (m_nPlaybackCount > 0) --m_nPlaybackCount;
  return 1;
}
