/*
 * avicap: the video-capture window service.
 *
 * A capture window (capCreateCaptureWindowA) is connected to a capture driver and then driven
 * by WM_CAP_* messages: formats, preview and overlay, single frames saved as BMP files, and
 * captures either into an AVI file or streamed to the caller's callbacks on the service's
 * capture thread. Driver 0 is the WDM bridge, which reaches the machine's capture device
 * (machine.ini "capture": a V4L2 camera, the built-in test camera, or none).
 *
 * The records keep the platform's 32-bit layouts (CAPDRIVERCAPS 44 bytes, CAPSTATUS 76,
 * CAPTUREPARMS 96), so the handle fields that a 32-bit caller would see are 32-bit here too.
 */
#ifndef W32_AVICAP_H
#define W32_AVICAP_H

#include "gdi.h"
#include "mmsystem.h"
#include "types.h"
#include "user.h"

W32_BEGIN_C

/* ---- messages ---- */
#define WM_CAP_START WM_USER
#define WM_CAP_GET_CAPSTREAMPTR (WM_CAP_START + 1)
#define WM_CAP_SET_CALLBACK_ERRORA (WM_CAP_START + 2)
#define WM_CAP_SET_CALLBACK_STATUSA (WM_CAP_START + 3)
#define WM_CAP_SET_CALLBACK_YIELD (WM_CAP_START + 4)
#define WM_CAP_SET_CALLBACK_FRAME (WM_CAP_START + 5)
#define WM_CAP_SET_CALLBACK_VIDEOSTREAM (WM_CAP_START + 6)
#define WM_CAP_SET_CALLBACK_WAVESTREAM (WM_CAP_START + 7)
#define WM_CAP_GET_USER_DATA (WM_CAP_START + 8)
#define WM_CAP_SET_USER_DATA (WM_CAP_START + 9)
#define WM_CAP_DRIVER_CONNECT (WM_CAP_START + 10)
#define WM_CAP_DRIVER_DISCONNECT (WM_CAP_START + 11)
#define WM_CAP_DRIVER_GET_NAMEA (WM_CAP_START + 12)
#define WM_CAP_DRIVER_GET_VERSIONA (WM_CAP_START + 13)
#define WM_CAP_DRIVER_GET_CAPS (WM_CAP_START + 14)
#define WM_CAP_FILE_SET_CAPTURE_FILEA (WM_CAP_START + 20)
#define WM_CAP_FILE_GET_CAPTURE_FILEA (WM_CAP_START + 21)
#define WM_CAP_FILE_SAVEASA (WM_CAP_START + 23)
#define WM_CAP_FILE_SAVEDIBA (WM_CAP_START + 25)
#define WM_CAP_SET_AUDIOFORMAT (WM_CAP_START + 35)
#define WM_CAP_GET_AUDIOFORMAT (WM_CAP_START + 36)
#define WM_CAP_DLG_VIDEOFORMAT (WM_CAP_START + 41)
#define WM_CAP_DLG_VIDEOSOURCE (WM_CAP_START + 42)
#define WM_CAP_DLG_VIDEODISPLAY (WM_CAP_START + 43)
#define WM_CAP_GET_VIDEOFORMAT (WM_CAP_START + 44)
#define WM_CAP_SET_VIDEOFORMAT (WM_CAP_START + 45)
#define WM_CAP_DLG_VIDEOCOMPRESSION (WM_CAP_START + 46)
#define WM_CAP_SET_PREVIEW (WM_CAP_START + 50)
#define WM_CAP_SET_OVERLAY (WM_CAP_START + 51)
#define WM_CAP_SET_PREVIEWRATE (WM_CAP_START + 52)
#define WM_CAP_SET_SCALE (WM_CAP_START + 53)
#define WM_CAP_GET_STATUS (WM_CAP_START + 54)
#define WM_CAP_SET_SCROLL (WM_CAP_START + 55)
#define WM_CAP_GRAB_FRAME (WM_CAP_START + 60)
#define WM_CAP_GRAB_FRAME_NOSTOP (WM_CAP_START + 61)
#define WM_CAP_SEQUENCE (WM_CAP_START + 62)
#define WM_CAP_SEQUENCE_NOFILE (WM_CAP_START + 63)
#define WM_CAP_SET_SEQUENCE_SETUP (WM_CAP_START + 64)
#define WM_CAP_GET_SEQUENCE_SETUP (WM_CAP_START + 65)
#define WM_CAP_STOP (WM_CAP_START + 68)
#define WM_CAP_ABORT (WM_CAP_START + 69)
#define WM_CAP_END WM_CAP_ABORT

#define WM_CAP_SET_CALLBACK_ERROR WM_CAP_SET_CALLBACK_ERRORA
#define WM_CAP_SET_CALLBACK_STATUS WM_CAP_SET_CALLBACK_STATUSA
#define WM_CAP_DRIVER_GET_NAME WM_CAP_DRIVER_GET_NAMEA
#define WM_CAP_DRIVER_GET_VERSION WM_CAP_DRIVER_GET_VERSIONA
#define WM_CAP_FILE_SET_CAPTURE_FILE WM_CAP_FILE_SET_CAPTURE_FILEA
#define WM_CAP_FILE_GET_CAPTURE_FILE WM_CAP_FILE_GET_CAPTURE_FILEA
#define WM_CAP_FILE_SAVEDIB WM_CAP_FILE_SAVEDIBA

/* ---- records ---- */
typedef struct tagCapDriverCaps {
  UINT wDeviceIndex;
  BOOL fHasOverlay;
  BOOL fHasDlgVideoSource;
  BOOL fHasDlgVideoFormat;
  BOOL fHasDlgVideoDisplay;
  BOOL fCaptureInitialized;
  BOOL fDriverSuppliesPalettes;
  DWORD hVideoIn; /* driver handles, 32-bit as in the platform's record */
  DWORD hVideoOut;
  DWORD hVideoExtIn;
  DWORD hVideoExtOut;
} CAPDRIVERCAPS, *PCAPDRIVERCAPS, *LPCAPDRIVERCAPS;

typedef struct tagCapStatus {
  UINT uiImageWidth;
  UINT uiImageHeight;
  BOOL fLiveWindow;
  BOOL fOverlayWindow;
  BOOL fScale;
  POINT ptScroll;
  BOOL fUsingDefaultPalette;
  BOOL fAudioHardware;
  BOOL fCapFileExists;
  DWORD dwCurrentVideoFrame;
  DWORD dwCurrentVideoFramesDropped;
  DWORD dwCurrentWaveSamples;
  DWORD dwCurrentTimeElapsedMS;
  DWORD hPalCurrent; /* 32-bit as in the platform's record */
  BOOL fCapturingNow;
  DWORD dwReturn;
  UINT wNumVideoAllocated;
  UINT wNumAudioAllocated;
} CAPSTATUS, *PCAPSTATUS, *LPCAPSTATUS;

typedef struct tagCaptureParms {
  DWORD dwRequestMicroSecPerFrame;
  BOOL fMakeUserHitOKToCapture;
  UINT wPercentDropForError;
  BOOL fYield;
  DWORD dwIndexSize;
  UINT wChunkGranularity;
  BOOL fUsingDOSMemory;
  UINT wNumVideoRequested;
  BOOL fCaptureAudio;
  UINT wNumAudioRequested;
  UINT vKeyAbort;
  BOOL fAbortLeftMouse;
  BOOL fAbortRightMouse;
  BOOL fLimitEnabled;
  UINT wTimeLimit;
  BOOL fMCIControl;
  BOOL fStepMCIDevice;
  DWORD dwMCIStartTime;
  DWORD dwMCIStopTime;
  BOOL fStepCaptureAt2x;
  UINT wStepCaptureAverageFrames;
  DWORD dwAudioBufferSize;
  BOOL fDisableWriteCache;
  UINT AVStreamMaster;
} CAPTUREPARMS, *PCAPTUREPARMS, *LPCAPTUREPARMS;

#define AVSTREAMMASTER_AUDIO 0
#define AVSTREAMMASTER_NONE 1

typedef struct videohdr_tag {
  LPBYTE lpData;
  DWORD dwBufferLength;
  DWORD dwBytesUsed;
  DWORD dwTimeCaptured; /* milliseconds since the capture began */
  DWORD_PTR dwUser;
  DWORD dwFlags;
  DWORD_PTR dwReserved[4];
} VIDEOHDR, *PVIDEOHDR, *LPVIDEOHDR;

#define VHDR_DONE 0x00000001
#define VHDR_PREPARED 0x00000002
#define VHDR_INQUEUE 0x00000004
#define VHDR_KEYFRAME 0x00000008

/* ---- callbacks ---- */
typedef LRESULT(CALLBACK* CAPYIELDCALLBACK)(HWND hWnd);
typedef LRESULT(CALLBACK* CAPSTATUSCALLBACKA)(HWND hWnd, int nID, LPCSTR lpsz);
typedef LRESULT(CALLBACK* CAPERRORCALLBACKA)(HWND hWnd, int nID, LPCSTR lpsz);
typedef LRESULT(CALLBACK* CAPVIDEOCALLBACK)(HWND hWnd, LPVIDEOHDR lpVHdr);
typedef LRESULT(CALLBACK* CAPWAVECALLBACK)(HWND hWnd, LPWAVEHDR lpWHdr);
#define CAPSTATUSCALLBACK CAPSTATUSCALLBACKA
#define CAPERRORCALLBACK CAPERRORCALLBACKA

/* status callback ids */
#define IDS_CAP_BEGIN 300
#define IDS_CAP_END 301
#define IDS_CAP_STAT_LIVE_MODE 500
#define IDS_CAP_STAT_OVERLAY_MODE 501
#define IDS_CAP_STAT_CAP_INIT 502
#define IDS_CAP_STAT_CAP_FINI 503
#define IDS_CAP_STAT_VIDEOCURRENT 510
#define IDS_CAP_STAT_VIDEOAUDIO 511
#define IDS_CAP_STAT_VIDEOONLY 512
/* error callback ids */
#define IDS_CAP_ERRORDIBSAVE 406
#define IDS_CAP_CANTOPEN 409
#define IDS_CAP_WRITEERROR 414
#define IDS_CAP_DRIVER_ERROR 418
#define IDS_CAP_WAVE_OPEN_ERROR 419

/* ---- functions ---- */
W32_API HWND capCreateCaptureWindowA(LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                                     int nWidth, int nHeight, HWND hwndParent, int nID);
W32_API BOOL capGetDriverDescriptionA(UINT wDriverIndex, LPSTR lpszName, int cbName,
                                      LPSTR lpszVer, int cbVer);
#define capCreateCaptureWindow capCreateCaptureWindowA
#define capGetDriverDescription capGetDriverDescriptionA

/* The platform's message macros: each sends only to a window that exists. */
#define AVICapSM(hwnd, m, w, l) (IsWindow(hwnd) ? SendMessageA(hwnd, m, (WPARAM)(w), (LPARAM)(l)) : 0)
#define capSetCallbackOnError(hwnd, fp) ((BOOL)AVICapSM(hwnd, WM_CAP_SET_CALLBACK_ERRORA, 0, fp))
#define capSetCallbackOnStatus(hwnd, fp) ((BOOL)AVICapSM(hwnd, WM_CAP_SET_CALLBACK_STATUSA, 0, fp))
#define capSetCallbackOnFrame(hwnd, fp) ((BOOL)AVICapSM(hwnd, WM_CAP_SET_CALLBACK_FRAME, 0, fp))
#define capSetCallbackOnVideoStream(hwnd, fp) \
  ((BOOL)AVICapSM(hwnd, WM_CAP_SET_CALLBACK_VIDEOSTREAM, 0, fp))
#define capSetCallbackOnWaveStream(hwnd, fp) \
  ((BOOL)AVICapSM(hwnd, WM_CAP_SET_CALLBACK_WAVESTREAM, 0, fp))
#define capSetUserData(hwnd, lUser) ((BOOL)AVICapSM(hwnd, WM_CAP_SET_USER_DATA, 0, lUser))
#define capGetUserData(hwnd) (AVICapSM(hwnd, WM_CAP_GET_USER_DATA, 0, 0))
#define capDriverConnect(hwnd, i) ((BOOL)AVICapSM(hwnd, WM_CAP_DRIVER_CONNECT, (i), 0))
#define capDriverDisconnect(hwnd) ((BOOL)AVICapSM(hwnd, WM_CAP_DRIVER_DISCONNECT, 0, 0))
#define capDriverGetName(hwnd, szName, wSize) \
  ((BOOL)AVICapSM(hwnd, WM_CAP_DRIVER_GET_NAMEA, (wSize), (szName)))
#define capDriverGetVersion(hwnd, szVer, wSize) \
  ((BOOL)AVICapSM(hwnd, WM_CAP_DRIVER_GET_VERSIONA, (wSize), (szVer)))
#define capDriverGetCaps(hwnd, s, wSize) ((BOOL)AVICapSM(hwnd, WM_CAP_DRIVER_GET_CAPS, (wSize), (s)))
#define capFileSetCaptureFile(hwnd, szName) \
  ((BOOL)AVICapSM(hwnd, WM_CAP_FILE_SET_CAPTURE_FILEA, 0, (szName)))
#define capFileGetCaptureFile(hwnd, szName, wSize) \
  ((BOOL)AVICapSM(hwnd, WM_CAP_FILE_GET_CAPTURE_FILEA, (wSize), (szName)))
#define capFileSaveDIB(hwnd, szName) ((BOOL)AVICapSM(hwnd, WM_CAP_FILE_SAVEDIBA, 0, (szName)))
#define capSetAudioFormat(hwnd, s, wSize) \
  ((BOOL)AVICapSM(hwnd, WM_CAP_SET_AUDIOFORMAT, (wSize), (s)))
#define capGetAudioFormat(hwnd, s, wSize) \
  ((DWORD)AVICapSM(hwnd, WM_CAP_GET_AUDIOFORMAT, (wSize), (s)))
#define capGetAudioFormatSize(hwnd) ((DWORD)AVICapSM(hwnd, WM_CAP_GET_AUDIOFORMAT, 0, 0))
#define capDlgVideoFormat(hwnd) ((BOOL)AVICapSM(hwnd, WM_CAP_DLG_VIDEOFORMAT, 0, 0))
#define capDlgVideoSource(hwnd) ((BOOL)AVICapSM(hwnd, WM_CAP_DLG_VIDEOSOURCE, 0, 0))
#define capDlgVideoDisplay(hwnd) ((BOOL)AVICapSM(hwnd, WM_CAP_DLG_VIDEODISPLAY, 0, 0))
#define capDlgVideoCompression(hwnd) ((BOOL)AVICapSM(hwnd, WM_CAP_DLG_VIDEOCOMPRESSION, 0, 0))
#define capGetVideoFormat(hwnd, s, wSize) \
  ((DWORD)AVICapSM(hwnd, WM_CAP_GET_VIDEOFORMAT, (wSize), (s)))
#define capGetVideoFormatSize(hwnd) ((DWORD)AVICapSM(hwnd, WM_CAP_GET_VIDEOFORMAT, 0, 0))
#define capSetVideoFormat(hwnd, s, wSize) \
  ((BOOL)AVICapSM(hwnd, WM_CAP_SET_VIDEOFORMAT, (wSize), (s)))
#define capPreview(hwnd, f) ((BOOL)AVICapSM(hwnd, WM_CAP_SET_PREVIEW, (BOOL)(f), 0))
#define capPreviewRate(hwnd, wMS) ((BOOL)AVICapSM(hwnd, WM_CAP_SET_PREVIEWRATE, (wMS), 0))
#define capOverlay(hwnd, f) ((BOOL)AVICapSM(hwnd, WM_CAP_SET_OVERLAY, (BOOL)(f), 0))
#define capPreviewScale(hwnd, f) ((BOOL)AVICapSM(hwnd, WM_CAP_SET_SCALE, (BOOL)(f), 0))
#define capGetStatus(hwnd, s, wSize) ((BOOL)AVICapSM(hwnd, WM_CAP_GET_STATUS, (wSize), (s)))
#define capGrabFrame(hwnd) ((BOOL)AVICapSM(hwnd, WM_CAP_GRAB_FRAME, 0, 0))
#define capGrabFrameNoStop(hwnd) ((BOOL)AVICapSM(hwnd, WM_CAP_GRAB_FRAME_NOSTOP, 0, 0))
#define capCaptureSequence(hwnd) ((BOOL)AVICapSM(hwnd, WM_CAP_SEQUENCE, 0, 0))
#define capCaptureSequenceNoFile(hwnd) ((BOOL)AVICapSM(hwnd, WM_CAP_SEQUENCE_NOFILE, 0, 0))
#define capCaptureStop(hwnd) ((BOOL)AVICapSM(hwnd, WM_CAP_STOP, 0, 0))
#define capCaptureAbort(hwnd) ((BOOL)AVICapSM(hwnd, WM_CAP_ABORT, 0, 0))
#define capCaptureSetSetup(hwnd, s, wSize) \
  ((BOOL)AVICapSM(hwnd, WM_CAP_SET_SEQUENCE_SETUP, (wSize), (s)))
#define capCaptureGetSetup(hwnd, s, wSize) \
  ((BOOL)AVICapSM(hwnd, WM_CAP_GET_SEQUENCE_SETUP, (wSize), (s)))

W32_END_C

#endif
