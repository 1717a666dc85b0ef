/*
 * Property sheets of the common controls: a dialog that shows one of several pages (each a
 * child dialog made from its own template) and, in wizard mode, walks through them with
 * Back, Next, Finish and Cancel. Pages learn what happens through PSN_* notifications and
 * steer the sheet with PSM_* messages.
 */
#ifndef W32_PRSHT_H
#define W32_PRSHT_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include "types.h"
#include "user.h"

// Declares the contract between a program, the sheet window and its page dialogs. A caller fills
// page records, passes them in a header record either directly or as handles made beforehand, and
// PropertySheetA returns the outcome. While the sheet is up, the sheet talks to a page through
// WM_NOTIFY codes and the page answers with a PSNRET value; the page drives the sheet with PSM
// messages, mostly through the PropSheet macros. Flag words in both records decide which member of
// each union is read, so flags and members have to be set together.
W32_BEGIN_C

struct _PSP;
// An opaque handle: struct _PSP has no definition in this header, so callers can hold and pass the
// pointer but cannot look inside it.
typedef struct _PSP* HPROPSHEETPAGE;
struct _PROPSHEETPAGEA;
// Needs the forward declaration of _PROPSHEETPAGEA, because the page record contains a pointer of
// this callback type and the callback takes a pointer to the page record.
typedef UINT(CALLBACK* LPFNPSPCALLBACKA)(HWND hwnd, UINT uMsg, struct _PROPSHEETPAGEA* ppsp);
typedef int(CALLBACK* PFNPROPSHEETCALLBACK)(HWND hwnd, UINT uMsg, LPARAM lParam);

/* page flags */
#define PSP_DEFAULT 0x00000000
#define PSP_DLGINDIRECT 0x00000001
#define PSP_USEHICON 0x00000002
#define PSP_USEICONID 0x00000004
#define PSP_USETITLE 0x00000008
#define PSP_RTLREADING 0x00000010
#define PSP_HASHELP 0x00000020
#define PSP_USEREFPARENT 0x00000040
#define PSP_USECALLBACK 0x00000080
#define PSP_PREMATURE 0x00000400
#define PSP_HIDEHEADER 0x00000800
#define PSP_USEHEADERTITLE 0x00001000
#define PSP_USEHEADERSUBTITLE 0x00002000

/* page callback messages */
#define PSPCB_ADDREF 0
#define PSPCB_RELEASE 1
#define PSPCB_CREATE 2

typedef struct _PROPSHEETPAGEA {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  // PSP_DLGINDIRECT selects pResource, a template already in memory; without it pszTemplate names
  // a template resource of hInstance. Both share one pointer slot, so a wrong flag makes a string
  // be read as a template.
  union {
    LPCSTR pszTemplate;
    LPCDLGTEMPLATEA pResource;
  };
  // PSP_USEHICON goes with hIcon and PSP_USEICONID with pszIcon.
  union {
    HICON hIcon;
    LPCSTR pszIcon;
  };
  LPCSTR pszTitle;
  DLGPROC pfnDlgProc;
  LPARAM lParam;
  LPFNPSPCALLBACKA pfnCallback;
  UINT* pcRefParent;
  // This and the next field lie beyond PROPSHEETPAGEA_V1_SIZE. With 8-byte pointers that size is
  // 72 and the full record 88, so dwSize has to be checked before either field is read. New fields
  // belong after these two, or the older size changes.
  LPCSTR pszHeaderTitle;
  LPCSTR pszHeaderSubTitle;
} PROPSHEETPAGEA, *LPPROPSHEETPAGEA;
typedef const PROPSHEETPAGEA* LPCPROPSHEETPAGEA;
typedef PROPSHEETPAGEA PROPSHEETPAGE;
typedef LPPROPSHEETPAGEA LPPROPSHEETPAGE;
typedef LPCPROPSHEETPAGEA LPCPROPSHEETPAGE;
/* The size of the structure before the wizard header fields, which older callers pass. */
#define PROPSHEETPAGEA_V1_SIZE offsetof(PROPSHEETPAGEA, pszHeaderTitle)
#define PROPSHEETPAGE_V1_SIZE PROPSHEETPAGEA_V1_SIZE

/* sheet flags */
#define PSH_DEFAULT 0x00000000
#define PSH_PROPTITLE 0x00000001
#define PSH_USEHICON 0x00000002
#define PSH_USEICONID 0x00000004
#define PSH_PROPSHEETPAGE 0x00000008
#define PSH_WIZARDHASFINISH 0x00000010
#define PSH_WIZARD 0x00000020
#define PSH_USEPSTARTPAGE 0x00000040
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_USECALLBACK 0x00000100
#define PSH_HASHELP 0x00000200
#define PSH_MODELESS 0x00000400
#define PSH_RTLREADING 0x00000800
#define PSH_WIZARDCONTEXTHELP 0x00001000

/* sheet callback messages */
#define PSCB_INITIALIZED 1
#define PSCB_PRECREATE 2

typedef struct _PROPSHEETHEADERA {
  DWORD dwSize;
  DWORD dwFlags;
  HWND hwndParent;
  HINSTANCE hInstance;
  union {
    HICON hIcon;
    LPCSTR pszIcon;
  };
  LPCSTR pszCaption;
  UINT nPages;
  // PSH_USEPSTARTPAGE selects pStartPage, a page name; otherwise nStartPage is a zero-based index.
  union {
    UINT nStartPage;
    LPCSTR pStartPage;
  };
  // PSH_PROPSHEETPAGE selects ppsp, an array of nPages records; without it phpage points to nPages
  // handles from CreatePropertySheetPageA.
  union {
    LPCPROPSHEETPAGEA ppsp;
    HPROPSHEETPAGE* phpage;
  };
  PFNPROPSHEETCALLBACK pfnCallback;
} PROPSHEETHEADERA, *LPPROPSHEETHEADERA;
typedef const PROPSHEETHEADERA* LPCPROPSHEETHEADERA;
typedef PROPSHEETHEADERA PROPSHEETHEADER;
typedef LPPROPSHEETHEADERA LPPROPSHEETHEADER;
typedef LPCPROPSHEETHEADERA LPCPROPSHEETHEADER;

/* notifications to the pages (WM_NOTIFY with a PSHNOTIFY) */
#define PSN_FIRST (0U - 200U)
// The codes count downwards in unsigned arithmetic, so PSN_FIRST is 4294967096 and PSN_LAST,
// 4294966997, is the smaller number. A range test therefore reads code <= PSN_FIRST && code >=
// PSN_LAST. NMHDR.code is a UINT too, which keeps comparisons free of sign trouble.
#define PSN_LAST (0U - 299U)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_WIZBACK (PSN_FIRST - 6)
#define PSN_WIZNEXT (PSN_FIRST - 7)
#define PSN_WIZFINISH (PSN_FIRST - 8)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)
#define PSN_GETOBJECT (PSN_FIRST - 10)
#define PSN_TRANSLATEACCELERATOR (PSN_FIRST - 12)
#define PSN_QUERYINITIALFOCUS (PSN_FIRST - 13)

// hdr has to stay first: the receiver of WM_NOTIFY reads lParam as an NMHDR, checks the code, and
// then casts the same address to this record.
typedef struct _PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;
} PSHNOTIFY, *LPPSHNOTIFY;

// A page gives these answers through DWLP_MSGRESULT and returns TRUE from its dialog procedure;
// the procedure's own return value says just that the message was handled.
#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2
#define PSNRET_MESSAGEHANDLED 3

/* messages to the sheet */
#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_REMOVEPAGE (WM_USER + 102)
#define PSM_ADDPAGE (WM_USER + 103)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_RESTARTWINDOWS (WM_USER + 105)
#define PSM_REBOOTSYSTEM (WM_USER + 106)
#define PSM_CANCELTOCLOSE (WM_USER + 107)
#define PSM_QUERYSIBLINGS (WM_USER + 108)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_APPLY (WM_USER + 110)
#define PSM_SETTITLEA (WM_USER + 111)
#define PSM_SETWIZBUTTONS (WM_USER + 112)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_SETCURSELID (WM_USER + 114)
#define PSM_SETFINISHTEXTA (WM_USER + 115)
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_ISDIALOGMESSAGE (WM_USER + 117)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
#define PSM_INSERTPAGE (WM_USER + 119)
// Numbers jump here from WM_USER + 119 to WM_USER + 129. Since other window classes reuse the
// WM_USER range, these values mean something just when sent to a sheet.
#define PSM_HWNDTOINDEX (WM_USER + 129)
#define PSM_INDEXTOHWND (WM_USER + 130)
#define PSM_PAGETOINDEX (WM_USER + 131)
#define PSM_INDEXTOPAGE (WM_USER + 132)
#define PSM_IDTOINDEX (WM_USER + 133)
#define PSM_INDEXTOID (WM_USER + 134)
#define PSM_GETRESULT (WM_USER + 135)
#define PSM_SETTITLE PSM_SETTITLEA
#define PSM_SETFINISHTEXT PSM_SETFINISHTEXTA

#define PSWIZB_BACK 0x00000001
#define PSWIZB_NEXT 0x00000002
#define PSWIZB_FINISH 0x00000004
#define PSWIZB_DISABLEDFINISH 0x00000008

// Plain indices, not bits like the PSWIZB values: Finish is 2 here and 4 there, so the two sets
// cannot be swapped.
#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6

/* the sheet's buttons, reachable with GetDlgItem on the sheet */
#define ID_APPLY_NOW 0x3021
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025

/* what PropertySheetA returns besides 1 (OK or Finish) and 0 (Cancel) */
#define ID_PSRESTARTWINDOWS 0x2
// Evaluates to 3, so it contains the restart bit. Compare results with ==, as a test with &
// ID_PSRESTARTWINDOWS matches both.
#define ID_PSREBOOTSYSTEM (ID_PSRESTARTWINDOWS | 0x1)

// Posted, so it takes effect after the caller returns to the message loop, and its value tells
// whether the post worked.
#define PropSheet_SetWizButtons(hDlg, dwFlags) \
  PostMessageA(hDlg, PSM_SETWIZBUTTONS, 0, (LPARAM)(dwFlags))
#define PropSheet_PressButton(hDlg, iButton) \
  PostMessageA(hDlg, PSM_PRESSBUTTON, (WPARAM)(iButton), 0)
#define PropSheet_SetCurSel(hDlg, hpage, index) \
  SendMessageA(hDlg, PSM_SETCURSEL, (WPARAM)(index), (LPARAM)(hpage))
#define PropSheet_SetCurSelByID(hDlg, id) SendMessageA(hDlg, PSM_SETCURSELID, 0, (LPARAM)(id))
#define PropSheet_GetCurrentPageHwnd(hDlg) ((HWND)SendMessageA(hDlg, PSM_GETCURRENTPAGEHWND, 0, 0))
// Sent rather than posted, because lParam carries a pointer to the caller's text, which may be
// gone by the time a posted message is read.
#define PropSheet_SetFinishText(hDlg, lpszText) \
  SendMessageA(hDlg, PSM_SETFINISHTEXTA, 0, (LPARAM)(lpszText))
#define PropSheet_Changed(hDlg, hwnd) SendMessageA(hDlg, PSM_CHANGED, (WPARAM)(hwnd), 0)
#define PropSheet_UnChanged(hDlg, hwnd) SendMessageA(hDlg, PSM_UNCHANGED, (WPARAM)(hwnd), 0)
#define PropSheet_CancelToClose(hDlg) PostMessageA(hDlg, PSM_CANCELTOCLOSE, 0, 0)

W32_API INT_PTR PropertySheetA(LPCPROPSHEETHEADERA lppsph);
W32_API HPROPSHEETPAGE CreatePropertySheetPageA(LPCPROPSHEETPAGEA lppsp);
W32_API BOOL DestroyPropertySheetPage(HPROPSHEETPAGE hPSPage);
#define PropertySheet PropertySheetA
#define CreatePropertySheetPage CreatePropertySheetPageA

W32_END_C

#pragma GCC visibility pop

#endif
