/*
 * The view; see pelion_view.h.
 */
#include "shell/pelion_view.h"

#include "shell/main_frame.h"
#include "shell/resource_ids.h"

// Creates the "Live Video" window along with the view and places it again after each size change.
// PlaceLiveVideo only moves that window; the frame's layout sizes it first, then calls the same
// method.
IMPLEMENT_DYNCREATE(CPelionView, CView)

BEGIN_MESSAGE_MAP(CPelionView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_TIMER()
ON_COMMAND(ID_LEAVE_FULL_SCREEN, OnLeaveFullScreen)
END_MESSAGE_MAP()

int CPelionView::OnCreate(LPCREATESTRUCTA lpcs) {
  if (CView::OnCreate(lpcs) == -1) return -1;
  SetTimer(TIMER_FIRST_CONNECT, 5000);
  // A failure here does not fail the view: it still opens, and PlaceLiveVideo returns early for
  // want of a window handle.
  if (m_wndLiveVideo.Create(this)) m_wndLiveVideo.ShowWindow(SW_SHOW);
  return 0;
}

void CPelionView::OnTimer(UINT_PTR nIDEvent) {
  // The view's own timer only ends itself; the connection runs on the "Live Video" window's.
  if (nIDEvent == TIMER_FIRST_CONNECT) KillTimer(nIDEvent);
  CView::OnTimer(nIDEvent);
}

void CPelionView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  PlaceLiveVideo();
}

void CPelionView::PlaceLiveVideo() {
  if (!m_wndLiveVideo.m_hWnd) return;
  CRect client, live;
  GetClientRect(&client);
  m_wndLiveVideo.GetWindowRect(&live);
  // A client 800 wide and a window 642 wide give x = 79; a window wider than the client gets a
  // negative x, cutting both sides equally.
  int x = (client.Width() - live.Width()) / 2;
  if (m_bAlignLeftOnce) {
    x = 0;
    // Used up by one placement, so the next size change centres the window again.
    m_bAlignLeftOnce = 0;
  }
  m_wndLiveVideo.SetWindowPos(nullptr, x, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPelionView::OnDraw(CDC* pDC) {
  CRect r;
  GetClientRect(&r);
  CBrush grey(kViewBackground);
  pDC->FillRect(&r, &grey);
}

void CPelionView::OnLeaveFullScreen() {
  auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
  if (frame && frame->m_bFullScreen) frame->LeaveFullScreen();
}
