/*
 * vfw: the AVI file library (open a file, take its streams, save them recompressed into
 * another file) and the media window (MCIWnd), which plays an AVI file with picture and sound
 * and its standard play/stop button and position bar.
 *
 * Files and streams are reference-counted objects handed out as opaque pointers: every
 * AVIFileOpenA needs an AVIFileRelease and every AVIFileGetStream an AVIStreamRelease; a
 * stream keeps its file alive.
 */
#ifndef W32_VFW_H
#define W32_VFW_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include "types.h"
#include "user.h"

W32_BEGIN_C

typedef struct tagCLSID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
} CLSID, *LPCLSID;

typedef struct w32_avifile* PAVIFILE;
typedef struct w32_avistream* PAVISTREAM;

#define streamtypeVIDEO mmioFOURCC('v', 'i', 'd', 's')
#define streamtypeAUDIO mmioFOURCC('a', 'u', 'd', 's')

/* AVIFileOpenA modes (the OpenFile flags) */
#define OF_READ 0x00000000
#define OF_WRITE 0x00000001
#define OF_SHARE_DENY_WRITE 0x00000020
#define OF_CREATE 0x00001000

/* results: the platform's HRESULTs of the library */
#define AVIERR_OK 0
#define AVIERR_BASE 0x80044000L
#define MAKE_AVIERR(e) ((HRESULT)(AVIERR_BASE + (e)))
#define AVIERR_UNSUPPORTED MAKE_AVIERR(101)
#define AVIERR_BADFORMAT MAKE_AVIERR(102)
#define AVIERR_MEMORY MAKE_AVIERR(103)
#define AVIERR_INTERNAL MAKE_AVIERR(104)
#define AVIERR_BADFLAGS MAKE_AVIERR(105)
#define AVIERR_BADPARAM MAKE_AVIERR(106)
#define AVIERR_BADSIZE MAKE_AVIERR(107)
#define AVIERR_BADHANDLE MAKE_AVIERR(108)
#define AVIERR_FILEREAD MAKE_AVIERR(109)
#define AVIERR_FILEWRITE MAKE_AVIERR(110)
#define AVIERR_FILEOPEN MAKE_AVIERR(111)
#define AVIERR_COMPRESSOR MAKE_AVIERR(112)
#define AVIERR_NOCOMPRESSOR MAKE_AVIERR(113)
#define AVIERR_READONLY MAKE_AVIERR(114)
#define AVIERR_NODATA MAKE_AVIERR(115)
#define AVIERR_BUFFERTOOSMALL MAKE_AVIERR(116)
#define AVIERR_CANTCOMPRESS MAKE_AVIERR(117)
#define AVIERR_USERABORT MAKE_AVIERR(198)
#define AVIERR_ERROR MAKE_AVIERR(199)

typedef struct {
  DWORD fccType;
  DWORD fccHandler;
  DWORD dwKeyFrameEvery;
  DWORD dwQuality; /* 0 to 10000 */
  DWORD dwBytesPerSecond;
  DWORD dwFlags;
  LPVOID lpFormat;
  DWORD cbFormat;
  LPVOID lpParms;
  DWORD cbParms;
  DWORD dwInterleaveEvery;
} AVICOMPRESSOPTIONS, *LPAVICOMPRESSOPTIONS;

#define AVICOMPRESSF_INTERLEAVE 0x00000001
#define AVICOMPRESSF_DATARATE 0x00000002
#define AVICOMPRESSF_KEYFRAMES 0x00000004
#define AVICOMPRESSF_VALID 0x00000008

/* Called with the percentage done (0 to 100); a nonzero result stops the save. */
typedef BOOL(CALLBACK* AVISAVECALLBACK)(int nPercent);

/* What a stream holds, for programs that look before they save. */
typedef struct {
  DWORD fccType;
  DWORD fccHandler;
  DWORD dwScale;
  DWORD dwRate; /* dwRate / dwScale = samples (frames) per second */
  DWORD dwLength;
  DWORD dwSuggestedBufferSize;
  RECT rcFrame;
} W32_AVISTREAMINFO;

W32_API void AVIFileInit(void);
W32_API void AVIFileExit(void);
W32_API HRESULT AVIFileOpenA(PAVIFILE* ppfile, LPCSTR szFile, UINT uMode, LPCLSID lpHandler);
W32_API ULONG AVIFileAddRef(PAVIFILE pfile);
W32_API ULONG AVIFileRelease(PAVIFILE pfile);
/* The lParam-th stream of the type (0 = any type). */
W32_API HRESULT AVIFileGetStream(PAVIFILE pfile, PAVISTREAM* ppavi, DWORD fccType, LONG lParam);
W32_API ULONG AVIStreamAddRef(PAVISTREAM pavi);
W32_API ULONG AVIStreamRelease(PAVISTREAM pavi);
W32_API HRESULT AVIStreamInfoW32(PAVISTREAM pavi, W32_AVISTREAMINFO* info);
/*
 * Writes the streams into a new file. A video stream whose options are valid and name a
 * compressor is recompressed by it; every other stream is copied unchanged. The file appears
 * under its name only when the save succeeded, so a failed or stopped save leaves what was
 * there (the source itself included) untouched.
 */
W32_API HRESULT AVISaveVA(LPCSTR szFile, CLSID* pclsidHandler, AVISAVECALLBACK lpfnCallback,
                          int nStreams, PAVISTREAM* ppavi, LPAVICOMPRESSOPTIONS* plpOptions);

/* ==== the media window ==== */
#define MCIWND_WINDOW_CLASS "MCIWndClass"

#define MCIWNDF_NOAUTOSIZEWINDOW 0x0001
#define MCIWNDF_NOPLAYBAR 0x0002
#define MCIWNDF_NOAUTOSIZEMOVIE 0x0004
#define MCIWNDF_NOMENU 0x0008
#define MCIWNDF_SHOWNAME 0x0010
#define MCIWNDF_SHOWPOS 0x0020
#define MCIWNDF_SHOWMODE 0x0040
#define MCIWNDF_SHOWALL 0x0070
#define MCIWNDF_NOTIFYMODE 0x0100
#define MCIWNDF_NOTIFYPOS 0x0200
#define MCIWNDF_NOTIFYSIZE 0x0400
#define MCIWNDF_NOTIFYERROR 0x1000
#define MCIWNDF_NOTIFYALL 0x1F00
#define MCIWNDF_NOERRORDLG 0x4000
#define MCIWNDF_NOOPEN 0x8000

/* requests a program sends the window */
#define MCI_OPEN 0x0803
#define MCI_CLOSE 0x0804
#define MCI_PLAY 0x0806
#define MCI_SEEK 0x0807
#define MCI_STOP 0x0808
#define MCIWNDM_GETPOSITIONA (WM_USER + 102)
#define MCIWNDM_GETLENGTH (WM_USER + 104)
#define MCIWNDM_GETMODEA (WM_USER + 106)
#define MCIWNDM_GETPOSITION MCIWNDM_GETPOSITIONA
#define MCIWNDM_GETMODE MCIWNDM_GETMODEA

/* notifications to the parent: wParam is the media window, lParam the new mode or position */
#define MCIWNDM_NOTIFYMODE (WM_USER + 200)
#define MCIWNDM_NOTIFYPOS (WM_USER + 201)
#define MCIWNDM_NOTIFYSIZE (WM_USER + 202)
#define MCIWNDM_NOTIFYERROR (WM_USER + 205)

/* modes */
#define MCI_MODE_NOT_READY 524
#define MCI_MODE_STOP 525
#define MCI_MODE_PLAY 526
#define MCI_MODE_OPEN 530

/* The window opens the file at once; null when it cannot be opened or has no video. */
W32_API HWND MCIWndCreateA(HWND hwndParent, HINSTANCE hInstance, DWORD dwStyle, LPCSTR szFile);
#define MCIWndCreate MCIWndCreateA

W32_END_C

#pragma GCC visibility pop

#endif
