/*
 * The values lumora keeps once for the whole program, as the capture code shares them: the
 * capture window, the video format it currently delivers, the compression the size steps
 * prefer, and the count of failed connection retries.
 *
 * All of them belong to the user-interface thread. A program start (CPelionApp's
 * InitInstance) sets them back to their first values.
 */
#ifndef LUMORA_VIDEO_CAPTURE_STATE_H
#define LUMORA_VIDEO_CAPTURE_STATE_H

#include "w32/gdi.h"
#include "w32/types.h"

struct CurrentVideoFormat {
  LONG width = 0;
  LONG height = 0;
  WORD bitCount = 0;
  DWORD compression = 0;  // a FOURCC; 0 is uncompressed RGB
};

struct PreferredCompression {
  DWORD compression = 0;
  WORD bitCount = 0;
};

// The program's capture window, null until the camera connects.
extern HWND g_hCapWnd;
extern CurrentVideoFormat g_curFormat;
extern PreferredCompression g_prefCompression;
// Failed connection retries since the program started; never set back.
extern unsigned g_nConnectFailures;

// Whether the program's capture window is there to be talked to.
bool CaptureWindowExists();

// Reads the capture window's video format into g_curFormat; false (and g_curFormat
// unchanged) when the window cannot say.
bool ReadCurrentVideoFormat();

void ResetCaptureState();

// A format request for another size made from the header read: the new width and height, the
// header's own size, one plane and no image size or colour counts.
void PrepareSizeRequest(BITMAPINFOHEADER& h, LONG width, LONG height);
// An accepted request becomes the current video format.
void TakeAsCurrentFormat(const BITMAPINFOHEADER& h);

// Set between leaving full screen and the next accepted decrease request, which then asks for
// the size step that was current before full screen.
extern int g_bRestoreSizeStep;

#endif
