/*
 * CPelionView: the main frame's client area. A grey background with the "Live Video" window
 * on it, kept at the top and centred (or once at the left edge, for full screen); Esc leaves
 * full screen through it.
 */
#ifndef LUMORA_SHELL_PELION_VIEW_H
#define LUMORA_SHELL_PELION_VIEW_H

#include "afx/afxwin.h"
#include "video/live_video_wnd.h"

class CPelionView : public CView {
  DECLARE_DYNCREATE(CPelionView)

 protected:
  CPelionView() = default;

 public:
  CLiveVideoWnd m_wndLiveVideo;
  // Set by full screen: the next placement puts the "Live Video" window at the left edge.
  int m_bAlignLeftOnce = 0;

  // Puts the "Live Video" window at the top, centred, without changing its size.
  void PlaceLiveVideo();

  void OnDraw(CDC* pDC) override;
  int OnCreate(LPCREATESTRUCTA lpcs);
  void OnSize(UINT nType, int cx, int cy);
  void OnTimer(UINT_PTR nIDEvent);
  void OnLeaveFullScreen();

  DECLARE_MESSAGE_MAP()
};

#endif
