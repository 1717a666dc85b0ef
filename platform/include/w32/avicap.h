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

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include "gdi.h"
#include "mmsystem.h"
#include "types.h"
#include "user.h"

// Drives a capture window by plain function calls. Each cap* wrapper turns its arguments into a
// wParam and an lParam and hands one WM_CAP_* message to AVICapSM, which checks the window and
// sends it with SendMessageA, so the wrapper returns once the window has answered. The state lives
// in the window, not here: a program creates it, connects a driver, sets callbacks, format and
// capture parameters, and then previews, grabs frames or starts a sequence. Results come back
// through the return value or through the records and buffers the caller passes in.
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
  // The driver number given to WM_CAP_DRIVER_CONNECT, counted from 0.
  UINT wDeviceIndex;
  BOOL fHasOverlay;
  // The three dialog flags tell which of capDlgVideoSource, capDlgVideoFormat and
  // capDlgVideoDisplay the connected driver can serve, so a program can grey its menu items by
  // them.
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

// A snapshot filled by capGetStatus. It does not follow the window afterwards, so a program
// showing progress has to ask again.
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
  // The counters belong to the capture under way or the last one. With 300 frames here and 20000
  // in dwCurrentTimeElapsedMS the rate was 300 / 20 = 15 frames a second.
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

// The setup of a capture sequence. Fill it with capCaptureGetSetup, change the wanted fields and
// give it back with capCaptureSetSetup before the capture starts; building it from nothing would
// replace the other settings as well.
typedef struct tagCaptureParms {
  // A frame period, not a rate: 1000000 divided by the frames per second, so 15 frames a second is
  // 66667 and a larger number means a slower capture.
  DWORD dwRequestMicroSecPerFrame;
  BOOL fMakeUserHitOKToCapture;
  // A percentage of dropped frames, 0 to 100, not a count of frames.
  UINT wPercentDropForError;
  BOOL fYield;
  DWORD dwIndexSize;
  UINT wChunkGranularity;
  BOOL fUsingDOSMemory;
  UINT wNumVideoRequested;
  BOOL fCaptureAudio;
  UINT wNumAudioRequested;
  // A virtual-key code; the two mouse flags below it are separate ways for the user to end a
  // capture.
  UINT vKeyAbort;
  BOOL fAbortLeftMouse;
  BOOL fAbortRightMouse;
  BOOL fLimitEnabled;
  // Seconds, in contrast to the microseconds of the frame period, and meaningful only while
  // fLimitEnabled is set.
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

// Values of CAPTUREPARMS.AVStreamMaster, which says whether the audio stream sets the timing.
// Audio is 0, so a zeroed record chooses it.
#define AVSTREAMMASTER_AUDIO 0
#define AVSTREAMMASTER_NONE 1

// Describes one video buffer handed to a callback. The pointer and DWORD_PTR fields make its size
// follow the build: 40 bytes with 4-byte pointers, 72 with 8-byte ones once padding is counted, so
// it has no fixed layout as the capability, status and setup records do.
typedef struct videohdr_tag {
  LPBYTE lpData;
  DWORD dwBufferLength;
  // The valid part of lpData. For compressed frames it can be well below dwBufferLength, so
  // readers take this count and not the buffer's size.
  DWORD dwBytesUsed;
  DWORD dwTimeCaptured; /* milliseconds since the capture began */
  DWORD_PTR dwUser;
  DWORD dwFlags;
  DWORD_PTR dwReserved[4];
} VIDEOHDR, *PVIDEOHDR, *LPVIDEOHDR;

// Bits of VIDEOHDR.dwFlags, to be tested with & and not compared whole: a finished key frame has
// at least VHDR_DONE | VHDR_KEYFRAME, which is 0x9.
#define VHDR_DONE 0x00000001
#define VHDR_PREPARED 0x00000002
#define VHDR_INQUEUE 0x00000004
#define VHDR_KEYFRAME 0x00000008

/* ---- callbacks ---- */
typedef LRESULT(CALLBACK* CAPYIELDCALLBACK)(HWND hWnd);
// Status and error callbacks share one shape: nID is one of the IDS_CAP_* numbers below and lpsz
// the text that goes with it. Programs should decide by nID, since the text is meant for people.
typedef LRESULT(CALLBACK* CAPSTATUSCALLBACKA)(HWND hWnd, int nID, LPCSTR lpsz);
typedef LRESULT(CALLBACK* CAPERRORCALLBACKA)(HWND hWnd, int nID, LPCSTR lpsz);
// Used both for single frames and for the video stream. Stream callbacks run on the service's
// capture thread, so data shared with the window's thread needs locking, and a slow callback holds
// up the capture. Copy whatever must outlive the call out of the header and its buffer.
typedef LRESULT(CALLBACK* CAPVIDEOCALLBACK)(HWND hWnd, LPVIDEOHDR lpVHdr);
typedef LRESULT(CALLBACK* CAPWAVECALLBACK)(HWND hWnd, LPWAVEHDR lpWHdr);
#define CAPSTATUSCALLBACK CAPSTATUSCALLBACKA
#define CAPERRORCALLBACK CAPERRORCALLBACKA

/* status callback ids */
#define IDS_CAP_BEGIN 300
// IDS_CAP_BEGIN and this one bracket a capture, so a program can disable its controls at the first
// and enable them again at the second.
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
// Error ids lie in the 400s, apart from the status ids at 300 to 301 and 500 to 512, so one
// handler can serve both callbacks by number alone.
#define IDS_CAP_CANTOPEN 409
#define IDS_CAP_WRITEERROR 414
#define IDS_CAP_DRIVER_ERROR 418
#define IDS_CAP_WAVE_OPEN_ERROR 419

/* ---- functions ---- */
W32_API HWND capCreateCaptureWindowA(LPCSTR lpszWindowName, DWORD dwStyle, int x, int y, int nWidth,
                                     int nHeight, HWND hwndParent, int nID);
// Takes a driver number and no window, so a program can list the drivers before it creates a
// capture window. It answers FALSE for a number that has no driver; cbName and cbVer are the sizes
// of the two buffers.
W32_API BOOL capGetDriverDescriptionA(UINT wDriverIndex, LPSTR lpszName, int cbName, LPSTR lpszVer,
                                      int cbVer);
/* This platform's own: the title the driver gives the dialog a message opens
 * (WM_CAP_DLG_VIDEOSOURCE, _VIDEOFORMAT, _VIDEODISPLAY, _VIDEOCOMPRESSION), in the machine's
 * language, so that a program can find the dialog while it runs. Copies at most cbTitle bytes
 * with the closing zero and returns the length copied; 0 for any other message. */
W32_API int capGetDriverDialogTitleA(UINT uDialogMessage, LPSTR lpszTitle, int cbTitle);
#define capCreateCaptureWindow capCreateCaptureWindowA
#define capGetDriverDescription capGetDriverDescriptionA

/* The platform's message shorthands: each sends only to a window that exists, else answers 0.
 * Functions rather than macros so that a result left unused draws no warning. */
static inline LRESULT AVICapSM(HWND hwnd, UINT m, WPARAM w, LPARAM l) {
  // A null or destroyed handle gives 0 here, the same value a refused message gives, so callers
  // can't tell the two apart from the result.
  return IsWindow(hwnd) ? SendMessageA(hwnd, m, w, l) : 0;
}
// Takes hwnd from the function it is expanded in, so each wrapper's window parameter has to bear
// that name. The casts let integers, data pointers and function pointers all travel as message
// parameters, and they also drop const. The macro is undefined after the last wrapper to keep it
// out of the including program.
#define W32_CAP_SEND(m, w, l) AVICapSM(hwnd, m, (WPARAM)(w), (LPARAM)(l))
static inline BOOL capSetCallbackOnError(HWND hwnd, CAPERRORCALLBACKA fp) {
  // The callback's address goes in lParam and wParam stays 0, as for the other callback setters.
  // By the platform's convention a null pointer removes the callback.
  return (BOOL)W32_CAP_SEND(WM_CAP_SET_CALLBACK_ERRORA, 0, fp);
}
static inline BOOL capSetCallbackOnStatus(HWND hwnd, CAPSTATUSCALLBACKA fp) {
  return (BOOL)W32_CAP_SEND(WM_CAP_SET_CALLBACK_STATUSA, 0, fp);
}
static inline BOOL capSetCallbackOnYield(HWND hwnd, CAPYIELDCALLBACK fp) {
  return (BOOL)W32_CAP_SEND(WM_CAP_SET_CALLBACK_YIELD, 0, fp);
}
static inline BOOL capSetCallbackOnFrame(HWND hwnd, CAPVIDEOCALLBACK fp) {
  return (BOOL)W32_CAP_SEND(WM_CAP_SET_CALLBACK_FRAME, 0, fp);
}
static inline BOOL capSetCallbackOnVideoStream(HWND hwnd, CAPVIDEOCALLBACK fp) {
  // Set this before starting a sequence, so that the first buffers are not missed.
  return (BOOL)W32_CAP_SEND(WM_CAP_SET_CALLBACK_VIDEOSTREAM, 0, fp);
}
static inline BOOL capSetCallbackOnWaveStream(HWND hwnd, CAPWAVECALLBACK fp) {
  return (BOOL)W32_CAP_SEND(WM_CAP_SET_CALLBACK_WAVESTREAM, 0, fp);
}
static inline BOOL capSetUserData(HWND hwnd, LPARAM data) {
  return (BOOL)W32_CAP_SEND(WM_CAP_SET_USER_DATA, 0, data);
}
static inline LRESULT capGetUserData(HWND hwnd) {
  // Returned as the full LRESULT, without the BOOL cast of its neighbours, so that a pointer
  // stored by capSetUserData comes back whole in a 64-bit program.
  return W32_CAP_SEND(WM_CAP_GET_USER_DATA, 0, 0);
}
static inline BOOL capDriverConnect(HWND hwnd, int i) {
  // Comes before the calls that need a driver, such as those for formats, preview and capture. The
  // number is the one capGetDriverDescriptionA takes.
  return (BOOL)W32_CAP_SEND(WM_CAP_DRIVER_CONNECT, i, 0);
}
static inline BOOL capDriverDisconnect(HWND hwnd) {
  return (BOOL)W32_CAP_SEND(WM_CAP_DRIVER_DISCONNECT, 0, 0);
}
static inline BOOL capDriverGetName(HWND hwnd, LPSTR name, int size) {
  // The size travels in wParam and the buffer in lParam, the reverse of the order in which this
  // function takes them. The other calls with a buffer or record do the same.
  return (BOOL)W32_CAP_SEND(WM_CAP_DRIVER_GET_NAMEA, size, name);
}
static inline BOOL capDriverGetVersion(HWND hwnd, LPSTR version, int size) {
  return (BOOL)W32_CAP_SEND(WM_CAP_DRIVER_GET_VERSIONA, size, version);
}
static inline BOOL capDriverGetCaps(HWND hwnd, LPCAPDRIVERCAPS caps, UINT size) {
  // Callers pass sizeof(CAPDRIVERCAPS), 44: eleven fields of 4 bytes.
  return (BOOL)W32_CAP_SEND(WM_CAP_DRIVER_GET_CAPS, size, caps);
}
static inline BOOL capFileSetCaptureFile(HWND hwnd, LPCSTR name) {
  // Names the AVI file that capCaptureSequence writes, so it is called before the capture;
  // capFileSaveDIB instead takes its own name and saves a single frame.
  return (BOOL)W32_CAP_SEND(WM_CAP_FILE_SET_CAPTURE_FILEA, 0, name);
}
static inline BOOL capFileGetCaptureFile(HWND hwnd, LPSTR name, UINT size) {
  return (BOOL)W32_CAP_SEND(WM_CAP_FILE_GET_CAPTURE_FILEA, size, name);
}
static inline BOOL capFileSaveDIB(HWND hwnd, LPCSTR name) {
  return (BOOL)W32_CAP_SEND(WM_CAP_FILE_SAVEDIBA, 0, name);
}
static inline BOOL capSetAudioFormat(HWND hwnd, const void* format, UINT size) {
  return (BOOL)W32_CAP_SEND(WM_CAP_SET_AUDIOFORMAT, size, format);
}
static inline DWORD capGetAudioFormat(HWND hwnd, void* format, UINT size) {
  return (DWORD)W32_CAP_SEND(WM_CAP_GET_AUDIOFORMAT, size, format);
}
static inline DWORD capGetAudioFormatSize(HWND hwnd) {
  // Sends the same message as capGetAudioFormat but with no buffer, which asks for the number of
  // bytes needed. Call this first, allocate that much, then fetch the format.
  return (DWORD)W32_CAP_SEND(WM_CAP_GET_AUDIOFORMAT, 0, 0);
}
static inline BOOL capDlgVideoFormat(HWND hwnd) {
  return (BOOL)W32_CAP_SEND(WM_CAP_DLG_VIDEOFORMAT, 0, 0);
}
static inline BOOL capDlgVideoSource(HWND hwnd) {
  return (BOOL)W32_CAP_SEND(WM_CAP_DLG_VIDEOSOURCE, 0, 0);
}
static inline BOOL capDlgVideoDisplay(HWND hwnd) {
  return (BOOL)W32_CAP_SEND(WM_CAP_DLG_VIDEODISPLAY, 0, 0);
}
static inline BOOL capDlgVideoCompression(HWND hwnd) {
  return (BOOL)W32_CAP_SEND(WM_CAP_DLG_VIDEOCOMPRESSION, 0, 0);
}
static inline DWORD capGetVideoFormat(HWND hwnd, void* format, UINT size) {
  return (DWORD)W32_CAP_SEND(WM_CAP_GET_VIDEOFORMAT, size, format);
}
static inline DWORD capGetVideoFormatSize(HWND hwnd) {
  // A video format is a bitmap header that may be followed by colours, so its size varies: a plain
  // 40-byte header for 24-bit images, but 40 + 256 * 4 = 1064 bytes for 8-bit images with a full
  // palette. Asking first avoids a buffer that is too short.
  return (DWORD)W32_CAP_SEND(WM_CAP_GET_VIDEOFORMAT, 0, 0);
}
static inline BOOL capSetVideoFormat(HWND hwnd, const void* format, UINT size) {
  return (BOOL)W32_CAP_SEND(WM_CAP_SET_VIDEOFORMAT, size, format);
}
static inline BOOL capPreview(HWND hwnd, BOOL on) {
  return (BOOL)W32_CAP_SEND(WM_CAP_SET_PREVIEW, on, 0);
}
static inline BOOL capPreviewRate(HWND hwnd, UINT ms) {
  // Milliseconds between preview frames, not frames per second: 66 gives about 15 a second. Set it
  // together with capPreview.
  return (BOOL)W32_CAP_SEND(WM_CAP_SET_PREVIEWRATE, ms, 0);
}
static inline BOOL capOverlay(HWND hwnd, BOOL on) {
  return (BOOL)W32_CAP_SEND(WM_CAP_SET_OVERLAY, on, 0);
}
static inline BOOL capPreviewScale(HWND hwnd, BOOL on) {
  return (BOOL)W32_CAP_SEND(WM_CAP_SET_SCALE, on, 0);
}
static inline BOOL capGetStatus(HWND hwnd, LPCAPSTATUS status, UINT size) {
  return (BOOL)W32_CAP_SEND(WM_CAP_GET_STATUS, size, status);
}
static inline BOOL capGrabFrame(HWND hwnd) {
  return (BOOL)W32_CAP_SEND(WM_CAP_GRAB_FRAME, 0, 0);
}
static inline BOOL capGrabFrameNoStop(HWND hwnd) {
  // Grabs a frame and leaves a running preview or overlay going, where capGrabFrame turns it off.
  return (BOOL)W32_CAP_SEND(WM_CAP_GRAB_FRAME_NOSTOP, 0, 0);
}
static inline BOOL capCaptureSequence(HWND hwnd) {
  return (BOOL)W32_CAP_SEND(WM_CAP_SEQUENCE, 0, 0);
}
static inline BOOL capCaptureSequenceNoFile(HWND hwnd) {
  // Writes no file, so the stream callbacks are the way to get at the data; they should be in
  // place before this is sent.
  return (BOOL)W32_CAP_SEND(WM_CAP_SEQUENCE_NOFILE, 0, 0);
}
static inline BOOL capCaptureStop(HWND hwnd) {
  return (BOOL)W32_CAP_SEND(WM_CAP_STOP, 0, 0);
}
static inline BOOL capCaptureAbort(HWND hwnd) {
  return (BOOL)W32_CAP_SEND(WM_CAP_ABORT, 0, 0);
}
static inline BOOL capCaptureSetSetup(HWND hwnd, const CAPTUREPARMS* parms, UINT size) {
  return (BOOL)W32_CAP_SEND(WM_CAP_SET_SEQUENCE_SETUP, size, parms);
}
static inline BOOL capCaptureGetSetup(HWND hwnd, LPCAPTUREPARMS parms, UINT size) {
  return (BOOL)W32_CAP_SEND(WM_CAP_GET_SEQUENCE_SETUP, size, parms);
}
#undef W32_CAP_SEND

/* Device arrival and removal (dbt.h): a window registered for video devices is posted
 * WM_DEVICECHANGE with DBT_DEVNODES_CHANGED when a camera is plugged in or unplugged. */
#define WM_DEVICECHANGE 0x0219
// Arrives in wParam and doesn't say which device came or went, so the receiver has to look through
// the devices again.
#define DBT_DEVNODES_CHANGED 0x0007
#define DBT_DEVTYP_DEVICEINTERFACE 0x00000005
#define DEVICE_NOTIFY_WINDOW_HANDLE 0x00000000
typedef void* HDEVNOTIFY;
// The filter given to RegisterDeviceNotificationA. Set dbcc_size, set dbcc_devicetype to
// DBT_DEVTYP_DEVICEINTERFACE and put the device class in dbcc_classguid.
typedef struct _DEV_BROADCAST_DEVICEINTERFACE_A {
  DWORD dbcc_size;
  DWORD dbcc_devicetype;
  DWORD dbcc_reserved;
  BYTE dbcc_classguid[16];
  // The start of a name of variable length; the one element declared here holds only a closing
  // zero.
  char dbcc_name[1];
} DEV_BROADCAST_DEVICEINTERFACE_A;
// With DEVICE_NOTIFY_WINDOW_HANDLE the recipient is a window handle. Keep the returned handle, as
// UnregisterDeviceNotification takes it and not the window.
W32_API HDEVNOTIFY RegisterDeviceNotificationA(HANDLE recipient, LPVOID filter, DWORD flags);
W32_API BOOL UnregisterDeviceNotification(HDEVNOTIFY handle);

W32_END_C

#pragma GCC visibility pop

#endif
