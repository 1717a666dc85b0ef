/*
 * The playback window; see playback_wnd.h.
 */
#include "playback/playback_wnd.h"

#include "shell/main_frame.h"
#include "shell/resource_ids.h"
#include "w32/vfw.h"

// Plays one AVI file in a top-level window wrapped around the platform's media window.
// Construction runs OnCreate, which makes the media window, shows both and starts playing; size
// reports then fit the outer window to the media, and later user resizing goes the other way.
// Closing, or failing to create the media window, posts the slot number to the frame.
BEGIN_MESSAGE_MAP(CPlaybackWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_CLOSE()
ON_MESSAGE(MCIWNDM_NOTIFYSIZE, OnNotifySize)
END_MESSAGE_MAP()

CPlaybackWnd::CPlaybackWnd(const std::string& file, int slot, CWnd* frame)
    : m_strFile(file), m_nSlot(slot), m_pFrame(frame) {
  HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                   static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)), icon);
  const std::string caption = std::string(LUMORA_BRAND) + " " + LUMORA_MODEL;
  // OnCreate runs inside this call, before the frame has stored the new object in its slot.
  CreateEx(0, cls, caption.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr, nullptr);
}

int CPlaybackWnd::OnCreate(LPCREATESTRUCTA lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  const size_t cut = m_strFile.find_last_of("\\/:");
  SetWindowText((cut == std::string::npos ? m_strFile : m_strFile.substr(cut + 1)).c_str());
  m_hMCIWnd =
      MCIWndCreateA(m_hWnd, AfxGetInstanceHandle(),
                    WS_CHILD | WS_VISIBLE | MCIWNDF_NOOPEN | MCIWNDF_NOTIFYSIZE | MCIWNDF_NOTIFYPOS,
                    m_strFile.c_str());
  if (!m_hMCIWnd) {
    // The report is posted, not sent, so the frame handles it after the constructor has returned
    // and the slot is filled. The -1 then makes the window's creation fail.
    ReportEnd();
    return -1;
  }
  ShowWindow(SW_SHOW);
  ::SendMessageA(m_hMCIWnd, MCI_PLAY, 0, 0);
  return 0;
}

void CPlaybackWnd::FitAroundMediaWindow() {
  if (!m_hMCIWnd) return;
  RECT media;
  ::GetWindowRect(m_hMCIWnd, &media);
  // Starts from a client area at 0,0 of the media window's size. AdjustWindowRectEx moves left and
  // top below zero for the borders and caption, hence the subtractions when the outer size is set.
  RECT r{0, 0, media.right - media.left, media.bottom - media.top};
  ::AdjustWindowRectEx(&r, static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)));
  SetWindowPos(nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CPlaybackWnd::OnNotifySize(WPARAM wParam, LPARAM) {
  // During creation the media window reports before its handle is known here.
  HWND from = reinterpret_cast<HWND>(wParam);
  // Accepts only the own media window: the known handle or, while that is still null, a direct
  // child, whose handle is then adopted so that the fit can work.
  if (from && (from == m_hMCIWnd || (!m_hMCIWnd && ::GetParent(from) == m_hWnd))) {
    if (!m_hMCIWnd) m_hMCIWnd = from;
    FitAroundMediaWindow();
  }
  return 0;
}

void CPlaybackWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (!m_hMCIWnd) return;
  if (m_bFirstSize) {
    // Cleared before the fit, because resizing the window calls OnSize again from within. Without
    // this branch the first size message would stretch the media window to the outer window's
    // initial client area.
    m_bFirstSize = 0;
    FitAroundMediaWindow();
    return;
  }
  ::SetWindowPos(m_hMCIWnd, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The media is closed while its window still exists, and the end is reported last, since the frame
// deletes this object on that message.
void CPlaybackWnd::OnClose() {
  if (m_hMCIWnd && ::IsWindow(m_hMCIWnd)) ::SendMessageA(m_hMCIWnd, MCI_CLOSE, 0, 0);
  CWnd::OnClose();
  ReportEnd();
}

void CPlaybackWnd::ReportEnd() {
  // Once: the frame deletes the object when this message arrives.
  if (m_bReported) return;
  m_bReported = true;
  if (m_pFrame && m_pFrame->m_hWnd)
    ::PostMessageA(m_pFrame->m_hWnd, WM_PLAYBACK_ENDED, static_cast<WPARAM>(m_nSlot), 0);
}
