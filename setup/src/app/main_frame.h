/*
 * The installer's full-screen main frame: a dark blue backdrop with the product's title, the
 * standard folders the install steps read, and the timer that starts the install sequence or
 * the uninstall sheet once the frame shows.
 */
#ifndef SETUP_APP_MAIN_FRAME_H
#define SETUP_APP_MAIN_FRAME_H

#include "afx/afxwin.h"

class CMainFrame : public CFrameWnd {
 public:
  CMainFrame();

  CFont m_font;
  char m_szVersion[32] = {};
  char m_szWinDir[260] = {};
  char m_szSysDir[260] = {};
  char m_szInfDir[260] = {};
  char m_szTitle[64] = {};
  int m_nCopyCount = 0;

  int OnCreate(LPCREATESTRUCTA cs);
  void OnDestroy();
  void OnPaint();
  void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()
};

#endif
