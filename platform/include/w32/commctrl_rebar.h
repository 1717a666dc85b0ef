/*
 * The rebar of the common controls ("ReBarWindow32"): a container of bands laid out in rows,
 * each band holding one child window (typically a toolbar) with its minimum and ideal sizes,
 * an optional gripper, title and background; the rebar passes its children's commands and
 * notifications on to its parent.
 */
#ifndef W32_COMMCTRL_REBAR_H
#define W32_COMMCTRL_REBAR_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include "commctrl_imagelist.h"
#include "types.h"
#include "user.h"

// Defines the messages, records and notification codes by which a program builds and steers a
// rebar. The program creates a window of the class, may give it an image list with RB_SETBARINFO,
// and then inserts bands described by REBARBANDINFOA, whose size and mask fields tell the control
// which others to read or fill. Bands are addressed by position, which changes as they are moved,
// while wID stays with the band and RB_IDTOINDEX leads back from it. Changes are reported to the
// parent by WM_NOTIFY in records that begin with an NMHDR.
W32_BEGIN_C

#define REBARCLASSNAMEA "ReBarWindow32"
#define REBARCLASSNAME REBARCLASSNAMEA

#define RBS_TOOLTIPS 0x0100
#define RBS_VARHEIGHT 0x0200
#define RBS_BANDBORDERS 0x0400
#define RBS_FIXEDORDER 0x0800
#define RBS_REGISTERDROP 0x1000
#define RBS_AUTOSIZE 0x2000
#define RBS_VERTICALGRIPPER 0x4000
#define RBS_DBLCLKTOGGLE 0x8000

#define RBIM_IMAGELIST 0x00000001
typedef struct tagREBARINFO {
  UINT cbSize;
  UINT fMask;
  HIMAGELIST himl;
} REBARINFO, *LPREBARINFO;

#define RBBS_BREAK 0x00000001
#define RBBS_FIXEDSIZE 0x00000002
#define RBBS_CHILDEDGE 0x00000004
#define RBBS_HIDDEN 0x00000008
#define RBBS_NOVERT 0x00000010
#define RBBS_FIXEDBMP 0x00000020
#define RBBS_VARIABLEHEIGHT 0x00000040
#define RBBS_GRIPPERALWAYS 0x00000080
#define RBBS_NOGRIPPER 0x00000100
#define RBBS_USECHEVRON 0x00000200
#define RBBS_HIDETITLE 0x00000400
#define RBBS_TOPALIGN 0x00000800

// Bits of REBARBANDINFOA.fMask, each standing for one or more fields. A band with a child, its
// minimum size and a width needs RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE, which is 0x70; a
// field whose bit is absent is ignored.
#define RBBIM_STYLE 0x00000001
#define RBBIM_COLORS 0x00000002
#define RBBIM_TEXT 0x00000004
#define RBBIM_IMAGE 0x00000008
#define RBBIM_CHILD 0x00000010
#define RBBIM_CHILDSIZE 0x00000020
#define RBBIM_SIZE 0x00000040
#define RBBIM_BACKGROUND 0x00000080
#define RBBIM_ID 0x00000100
#define RBBIM_IDEALSIZE 0x00000200
#define RBBIM_LPARAM 0x00000400
#define RBBIM_HEADERSIZE 0x00000800

typedef struct tagREBARBANDINFOA {
  UINT cbSize;
  UINT fMask;
  UINT fStyle;
  COLORREF clrFore;
  COLORREF clrBack;
  LPSTR lpText;
  // The size of the lpText buffer, needed when the text is being read back.
  UINT cch;
  int iImage;
  HWND hwndChild;
  UINT cxMinChild;
  UINT cyMinChild;
  UINT cx;
  HBITMAP hbmBack;
  UINT wID;
  UINT cyChild;
  UINT cyMaxChild;
  UINT cyIntegral;
  UINT cxIdeal;
  LPARAM lParam;
  UINT cxHeader;
} REBARBANDINFOA, *LPREBARBANDINFOA;
typedef const REBARBANDINFOA* LPCREBARBANDINFOA;
typedef REBARBANDINFOA REBARBANDINFO;
typedef LPREBARBANDINFOA LPREBARBANDINFO;
/* The size older callers pass: up to and including wID. */
#define REBARBANDINFOA_V3_SIZE offsetof(REBARBANDINFOA, cyChild)
// With 4-byte pointers this is 14 fields of 4 bytes, 56; with 8-byte pointers and their padding it
// is 76. New fields must therefore go after wID, or this size changes.
#define REBARBANDINFO_V3_SIZE REBARBANDINFOA_V3_SIZE

// These numbers overlap other controls' messages: WM_USER + 1 is also TB_ENABLEBUTTON and
// SB_SETTEXTA, so the window they are sent to decides their meaning.
#define RB_INSERTBANDA (WM_USER + 1)
#define RB_DELETEBAND (WM_USER + 2)
#define RB_GETBARINFO (WM_USER + 3)
#define RB_SETBARINFO (WM_USER + 4)
#define RB_SETBANDINFOA (WM_USER + 6)
#define RB_SETPARENT (WM_USER + 7)
#define RB_HITTEST (WM_USER + 8)
#define RB_GETRECT (WM_USER + 9)
#define RB_GETBANDCOUNT (WM_USER + 12)
#define RB_GETROWCOUNT (WM_USER + 13)
#define RB_GETROWHEIGHT (WM_USER + 14)
#define RB_IDTOINDEX (WM_USER + 16)
#define RB_GETTOOLTIPS (WM_USER + 17)
#define RB_SETTOOLTIPS (WM_USER + 18)
#define RB_SETBKCOLOR (WM_USER + 19)
#define RB_GETBKCOLOR (WM_USER + 20)
#define RB_SETTEXTCOLOR (WM_USER + 21)
#define RB_GETTEXTCOLOR (WM_USER + 22)
#define RB_SIZETORECT (WM_USER + 23)
#define RB_GETBARHEIGHT (WM_USER + 27)
#define RB_GETBANDINFOA (WM_USER + 29)
#define RB_MINIMIZEBAND (WM_USER + 30)
#define RB_MAXIMIZEBAND (WM_USER + 31)
#define RB_GETBANDBORDERS (WM_USER + 34)
#define RB_SHOWBAND (WM_USER + 35)
#define RB_MOVEBAND (WM_USER + 39)
#define RB_INSERTBAND RB_INSERTBANDA
#define RB_SETBANDINFO RB_SETBANDINFOA
#define RB_GETBANDINFO RB_GETBANDINFOA

// Codes, not bits: RBHT_CLIENT is 3, the same as the two before it combined, so compare with ==.
#define RBHT_NOWHERE 0x0001
#define RBHT_CAPTION 0x0002
#define RBHT_CLIENT 0x0003
#define RBHT_GRABBER 0x0004
typedef struct _RB_HITTESTINFO {
  // The caller fills in the point, in the rebar's client coordinates; RB_HITTEST fills in the
  // other two.
  POINT pt;
  UINT flags;
  int iBand;
} RBHITTESTINFO, *LPRBHITTESTINFO;

// The subtraction wraps to a large unsigned value, 0xFFFFFCC1, which matches the unsigned code
// field of NMHDR.
#define RBN_FIRST (0U - 831U)
#define RBN_LAST (0U - 859U)
#define RBN_HEIGHTCHANGE (RBN_FIRST - 0)
#define RBN_LAYOUTCHANGED (RBN_FIRST - 2)
#define RBN_AUTOSIZE (RBN_FIRST - 3)
#define RBN_BEGINDRAG (RBN_FIRST - 4)
#define RBN_ENDDRAG (RBN_FIRST - 5)
#define RBN_DELETINGBAND (RBN_FIRST - 6)
#define RBN_DELETEDBAND (RBN_FIRST - 7)
#define RBN_CHILDSIZE (RBN_FIRST - 8)

typedef struct tagNMREBAR {
  NMHDR hdr;
  // RBNM_* bits telling which of fStyle, wID and lParam hold a value.
  DWORD dwMask;
  UINT uBand;
  UINT fStyle;
  UINT wID;
  LPARAM lParam;
} NMREBAR, *LPNMREBAR;
#define RBNM_ID 0x00000001
#define RBNM_STYLE 0x00000002
#define RBNM_LPARAM 0x00000004

typedef struct tagNMREBARCHILDSIZE {
  NMHDR hdr;
  UINT uBand;
  UINT wID;
  RECT rcChild;
  RECT rcBand;
} NMREBARCHILDSIZE, *LPNMREBARCHILDSIZE;

W32_END_C

#pragma GCC visibility pop

#endif
