/*
 * CMpegWnd: the MPEG record window. A hidden top-level pop-up made with the frame; a recording
 * shows it at the main picture's place with a 320 x 240 live picture from a capture window of
 * its own, runs the recorder on that window and holds the mouse, so that a click anywhere ends
 * the recording (and restarts the program). With "EnableTimeLimit" in the profile it also stops
 * by itself after "TimeLimit" seconds and then hands the main window its live picture back.
 * A recording whose file can take no more (a full disk) ends at once in the same way, and the
 * user is told how far it got.
 */
#ifndef LUMORA_CAPTURE_MPEG_WND_H
#define LUMORA_CAPTURE_MPEG_WND_H

#include <string>

#include "afx/afxwin.h"

#define TIMER_MPEG_END 9052
#define TIMER_MPEG_TIDY 9053
#define TIMER_MPEG_WATCH 9054  // while recording: a file writer that failed ends the recording
// Posted to the window when the recording's camera has gone.
#define WM_MPEG_CAMERA_LOST (WM_USER + 40)

class CMpegWnd : public CWnd {
 public:
  // Registers the class and creates the hidden window at once, owned by hParent.
  explicit CMpegWnd(HWND hParent);
  ~CMpegWnd() override;

  // Starts a recording into the main frame's last capture file, at the rectangle's top-left.
  void Start(RECT rcCapture);
  // Stops a running recording so that its file is complete (the program is closing).
  void StopIfRecording();

  RECT m_rcCapture = {0, 0, 320, 240};
  int m_nDriverIndex = 0;
  double m_dCaptureRate = 30.0;
  int m_nRecordWidth = 320;
  int m_nRecordHeight = 240;
  int m_nPictureRateCode = 1;
  int m_nVideoBitRate = 1250000;
  char m_szOutputPath[256] = {};
  int m_bRecording = 0;
  HWND m_hCapture = nullptr;
  int m_bRecorderStarted = 0;  // the recorder's start succeeded
  int m_bStopOwed = 0;         // started and not yet stopped (the recorder and its report)
  DWORD m_dwStartMs = 0;

  void OnTimer(UINT_PTR nIDEvent);
  void OnLButtonDown(UINT nFlags, POINT point);
  LRESULT OnCameraLost(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  // Timer 9052's steps: the recorder stops (the file is then complete), the mouse goes free.
  void StopRecording();
  // After a stop: a full disk or a failed start is told, a failed start's file removed.
  void ReportRecordingEnd();
  // The recording's capture window lets its driver go and is destroyed.
  void ReleaseCaptureWindow();
};

// The profile's time limit in milliseconds for a stored number of seconds: values that are
// not positive or would overflow take the default of 5 seconds.
UINT MpegTimeLimitMs(int nSeconds);

// Whether a capture into this file is an MPEG recording: its extension is ".mpg" in any
// letter case; every other name is captured as AVI.
bool NamesMpegFile(const std::string& path);

#endif
