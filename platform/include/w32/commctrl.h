/*
 * comctl: the common controls. Each control family has its own header, included here, so the
 * engineers of the different controls never edit the same lines.
 */
#ifndef W32_COMMCTRL_H
#define W32_COMMCTRL_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include "types.h"
#include "user.h"

/* ==== shared: library start-up and the notification ranges ==== */
W32_BEGIN_C

typedef struct tagINITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_HOTKEY_CLASS 0x00000040
#define ICC_ANIMATE_CLASS 0x00000080
#define ICC_WIN95_CLASSES 0x000000FF
#define ICC_DATE_CLASSES 0x00000100
#define ICC_USEREX_CLASSES 0x00000200
#define ICC_COOL_CLASSES 0x00000400

/* The classes are defined in every process from the start; these only report success. */
W32_API void InitCommonControls(void);
W32_API BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);

#define NM_FIRST (0U - 0U)
#define NM_OUTOFMEMORY (NM_FIRST - 1)
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_RDBLCLK (NM_FIRST - 6)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)

W32_END_C

/* ==== control families ==== */
#include "commctrl_updown.h"

/* ==== shared by the bar controls: toolbar, rebar, status bar ==== */
W32_BEGIN_C
#define CCS_TOP 0x00000001L
#define CCS_NOMOVEY 0x00000002L
#define CCS_BOTTOM 0x00000003L
#define CCS_NORESIZE 0x00000004L
#define CCS_NOPARENTALIGN 0x00000008L
#define CCS_ADJUSTABLE 0x00000020L
#define CCS_NODIVIDER 0x00000040L
#define CCS_VERT 0x00000080L

#define CCM_FIRST 0x2000
#define CCM_SETBKCOLOR (CCM_FIRST + 1)
#define CCM_GETVERSION (CCM_FIRST + 0x8)
#define CCM_SETVERSION (CCM_FIRST + 0x7)
W32_END_C

#include "commctrl_imagelist.h"
#include "commctrl_tooltips.h"
#include "commctrl_toolbar.h"
#include "commctrl_rebar.h"
#include "commctrl_status.h"
#include "prsht.h"
#include "commctrl_trackbar.h"

#pragma GCC visibility pop

#endif
