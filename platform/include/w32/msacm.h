/*
 * msacm: the audio compression manager, as far as a recorder asks it: the largest format
 * record it knows (acmMetrics) and the format chooser (acmFormatChooseA), a modal dialog
 * listing the PCM formats the wave input can record.
 *
 * This platform has no compressors: every format the manager knows is PCM, so the largest
 * format record is a WAVEFORMATEX.
 */
#ifndef W32_MSACM_H
#define W32_MSACM_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include "mmsystem.h"
#include "types.h"
#include "user.h"

W32_BEGIN_C

W32_DECLARE_HANDLE(HACMOBJ);
W32_DECLARE_HANDLE(HACMDRIVER);

#define ACMERR_BASE 512
#define ACMERR_NOTPOSSIBLE (ACMERR_BASE + 0)
#define ACMERR_CANCELED (ACMERR_BASE + 3)

#define ACM_METRIC_COUNT_DRIVERS 1
#define ACM_METRIC_COUNT_CODECS 2
#define ACM_METRIC_MAX_SIZE_FORMAT 50

#define ACMFORMATCHOOSE_STYLEF_SHOWHELP 0x00000004L
#define ACMFORMATCHOOSE_STYLEF_ENABLEHOOK 0x00000008L
#define ACMFORMATCHOOSE_STYLEF_INITTOWFXSTRUCT 0x00000040L

#define ACM_FORMATENUMF_WFORMATTAG 0x00010000L
#define ACM_FORMATENUMF_NCHANNELS 0x00020000L
#define ACM_FORMATENUMF_NSAMPLESPERSEC 0x00040000L
#define ACM_FORMATENUMF_WBITSPERSAMPLE 0x00080000L
#define ACM_FORMATENUMF_CONVERT 0x00100000L
#define ACM_FORMATENUMF_SUGGEST 0x00200000L
#define ACM_FORMATENUMF_HARDWARE 0x00400000L
#define ACM_FORMATENUMF_INPUT 0x00800000L
#define ACM_FORMATENUMF_OUTPUT 0x01000000L

#define ACMFORMATTAGDETAILS_FORMATTAG_CHARS 48
#define ACMFORMATDETAILS_FORMAT_CHARS 128

typedef UINT(CALLBACK* ACMFORMATCHOOSEHOOKPROCA)(HWND hwnd, UINT uMsg, WPARAM wParam,
                                                 LPARAM lParam);

typedef struct tACMFORMATCHOOSEA {
  DWORD cbStruct;
  DWORD fdwStyle;
  HWND hwndOwner;
  LPWAVEFORMATEX pwfx;
  DWORD cbwfx;
  LPCSTR pszTitle;
  CHAR szFormatTag[ACMFORMATTAGDETAILS_FORMATTAG_CHARS];
  CHAR szFormat[ACMFORMATDETAILS_FORMAT_CHARS];
  LPSTR pszName;
  DWORD cchName;
  DWORD fdwEnum;
  LPWAVEFORMATEX pwfxEnum;
  HINSTANCE hInstance;
  LPCSTR pszTemplateName;
  LPARAM lCustData;
  ACMFORMATCHOOSEHOOKPROCA pfnHook;
} ACMFORMATCHOOSEA, *PACMFORMATCHOOSEA, *LPACMFORMATCHOOSEA;

/* Only ACM_METRIC_MAX_SIZE_FORMAT (a DWORD) for any object, null included. */
W32_API MMRESULT acmMetrics(HACMOBJ hao, UINT uMetric, LPVOID pMetric);
/* MMSYSERR_NOERROR with the chosen format in pwfx (and its names in szFormatTag and szFormat),
 * ACMERR_CANCELED when the user cancelled (pwfx untouched), ACMERR_NOTPOSSIBLE when cbwfx
 * cannot hold a format, MMSYSERR_INVALPARAM for a bad record. */
W32_API MMRESULT acmFormatChooseA(LPACMFORMATCHOOSEA pafmtc);
#define acmFormatChoose acmFormatChooseA

/* The chooser's controls, for those who drive it. */
#define IDD_ACMFORMATCHOOSE_CMB_FORMAT 102

W32_END_C

#pragma GCC visibility pop

#endif
