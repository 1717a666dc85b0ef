/*
 * CPlaybackWnd: a top-level window in which the platform's media window plays one AVI file
 * with its standard controls. It fits itself around the media window whenever that reports
 * its size, and after the first fit it gives the media window whatever size the user drags
 * it to. Closing it tells the frame (WM_USER+15 with its slot), which deletes the object.
 */
#ifndef LUMORA_PLAYBACK_PLAYBACK_WND_H
#define LUMORA_PLAYBACK_PLAYBACK_WND_H

#include <string>

#include "afx/afxwin.h"

class CPlaybackWnd : public CWnd {
 public:
  // Creates the window (not yet visible) for the file and the frame's slot; the media window
  // and showing follow in creation. When the file cannot be played, creation fails and the
  // frame has already been told to free the slot.
  CPlaybackWnd(const std::string& file, int slot, CWnd* frame);

  std::string m_strFile;
  HWND m_hMCIWnd = nullptr;
  int m_nSlot = 0;
  int m_bFirstSize = 1;

  int OnCreate(LPCREATESTRUCTA lpcs);
  void OnSize(UINT nType, int cx, int cy);
  void OnClose();
  LRESULT OnNotifySize(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  // The window rectangle whose client area is the media window's size; resizes to it.
  void FitAroundMediaWindow();
  void ReportEnd();
  CWnd* m_pFrame;
  bool m_bReported = false;
};

#endif
