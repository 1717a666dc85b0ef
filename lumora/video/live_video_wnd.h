/*
 * CLiveVideoWnd: the "Live Video" window, a child of the view that holds the program's capture
 * window and owns the camera connection: it creates the capture window, finds the camera's
 * driver by its description, connects, starts the preview and sizes itself and the main frame
 * to the picture, retrying every two seconds while the camera cannot be reached.
 *
 * A camera that goes away while connected (unplugged, or taken by another program) is a lost
 * connection: the window goes back to retrying as after a failed connection. Cameras coming
 * and going are announced by WM_DEVICECHANGE, so a retry runs as soon as one appears rather
 * than only every two seconds.
 *
 * Before a connection it shows the view's grey, not its class's magenta brush; after a failed
 * one it is a band of that grey saying "Can't connect the device" and, under it, why (the
 * driver's reason, as standard error has it) until a connection succeeds. While the
 * display is in full screen a mouse hook hands it the capture window's mouse messages, so that a
 * double click on the picture leaves full screen.
 */
#ifndef LUMORA_VIDEO_LIVE_VIDEO_WND_H
#define LUMORA_VIDEO_LIVE_VIDEO_WND_H

#include <string>
#include <vector>

#include "afx/afxwin.h"
#include "w32/avicap.h"

class CMainFrame;

// The view's background, which this window shows too until a picture covers it.
constexpr COLORREF kViewBackground = RGB(128, 128, 128);

class CLiveVideoWnd : public CWnd {
 public:
  CLiveVideoWnd() = default;
  ~CLiveVideoWnd() override;

  // Creates the window as a hidden child of the view.
  BOOL Create(CWnd* pView);

  // The connection: 1 when the camera is connected and previewing, 0 otherwise (a retry is
  // armed, or the program is closing because no driver is installed).
  int Connect();

  // The picture's size changed: takes the capture window's format as the current one, sizes
  // the capture window, this window and the frame to it and shows the format. With
  // bBothSizeFlags the two size buttons follow the new step both ways; otherwise a button is
  // only disabled at its end of the ladder.
  void FitToVideo(bool bBothSizeFlags);

  int OnCreate(LPCREATESTRUCTA lpcs);
  void OnTimer(UINT_PTR nIDEvent);
  void OnSize(UINT nType, int cx, int cy);
  void OnPaint();
  BOOL OnEraseBkgnd(HDC hdc);
  void OnLButtonDblClk(UINT nFlags, POINT point);
  void OnDestroy();
  LRESULT OnDeviceChange(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  // The camera went away: connected again at once, else back to the retries with "Can't
  // connect the device".
  void LoseConnection();
  // Shows the band with "Can't connect the device" and the reason under it (the frame grows
  // to show it), or hides it.
  void ShowReason(const std::string& reason);
  void HideReason();
  // Arms the retry after a failed or lost connection.
  void ArmRetry();

  CMainFrame* Frame() const;
  // Asks the capture window for 352 x 288 uncompressed 24-bit RGB.
  bool RequestCifFormat();

  HDEVNOTIFY m_hDevNotify = nullptr;
  bool m_bRetryArmed = false;
  bool m_bShowReason = false;
  std::string m_strReason;

 public:
  // The texts the band shows, while it shows (the first the program's "Can't connect the
  // device"); empty otherwise.
  std::vector<std::string> ReasonLines() const;
};

// The one "Live Video" window of the program, while it exists.
extern CLiveVideoWnd* g_pLiveVideoWnd;

// The description of each capture driver index is compared byte for byte with the name; the
// first equal index, or -1.
int FindCaptureDriver(const std::string& strDriverName);

#endif
