/*
 * The status callback of a full-motion capture. The capture service calls it on its own
 * thread; it only sends to the frame, so that the frame's flags change on the user-interface
 * thread (WM_CAPTURE_EVENT for the begin and the end) and the status text reaches pane 0
 * through WM_USER+13.
 */
#ifndef LUMORA_CAPTURE_CAPTURE_STATUS_H
#define LUMORA_CAPTURE_CAPTURE_STATUS_H

#include <string>

#include "w32/avicap.h"

// wParam: the status id (300 begin, 301 end), or one of the two below.
#define WM_CAPTURE_EVENT (WM_USER + 20)
constexpr WPARAM kShowCaptureError = 0;         // a failure inside the capture, told once
constexpr WPARAM kReconnectAfterRecording = 1;  // an MPEG recording ended by its time limit

// The text up to and with its first ")", at most 255 characters; a single blank when the
// text has none.
std::string CutStatusText(const char* text);

// Registers the status and error callbacks on the program's capture window, reporting to
// the frame window given.
void InstallCaptureCallbacks(HWND hFrame);
// The last error the service reported since the callbacks were installed, or empty.
std::string TakeCaptureError();

LRESULT CALLBACK CaptureStatusCallback(HWND hWnd, int nID, LPCSTR lpsz);

#endif
