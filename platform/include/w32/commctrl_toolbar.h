/*
 * The toolbar of the common controls ("ToolbarWindow32"): a row of buttons showing images of
 * an image list, with check and group buttons, drop-down buttons, flat and transparent looks,
 * hot tracking, tool tips asked of the parent, and WM_COMMAND to the parent on a click.
 */
#ifndef W32_COMMCTRL_TOOLBAR_H
#define W32_COMMCTRL_TOOLBAR_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include "commctrl_imagelist.h"
#include "types.h"
#include "user.h"

// Defines the messages, records and notification codes through which a program fills and controls
// a toolbar. After creating the window the program announces the size of its TBBUTTON with
// TB_BUTTONSTRUCTSIZE, supplies images by image list or TB_ADDBITMAP, and then adds an array of
// buttons; CreateToolbarEx takes the material for all of this in one call. Later changes address a
// button either by command id or by position, depending on the message, and TB_COMMANDTOINDEX
// turns the first into the second. The parent hears of drop-downs, hot tracking and the like
// through WM_NOTIFY.
W32_BEGIN_C

#define TOOLBARCLASSNAMEA "ToolbarWindow32"
#define TOOLBARCLASSNAME TOOLBARCLASSNAMEA

/* button styles (BTNS_* are the newer names of the same bits) */
#define TBSTYLE_BUTTON 0x0000
#define TBSTYLE_SEP 0x0001
#define TBSTYLE_CHECK 0x0002
#define TBSTYLE_GROUP 0x0004
#define TBSTYLE_CHECKGROUP (TBSTYLE_GROUP | TBSTYLE_CHECK)
#define TBSTYLE_DROPDOWN 0x0008
#define TBSTYLE_AUTOSIZE 0x0010
#define TBSTYLE_NOPREFIX 0x0020
#define BTNS_BUTTON TBSTYLE_BUTTON
#define BTNS_SEP TBSTYLE_SEP
#define BTNS_CHECK TBSTYLE_CHECK
#define BTNS_GROUP TBSTYLE_GROUP
#define BTNS_CHECKGROUP TBSTYLE_CHECKGROUP
#define BTNS_DROPDOWN TBSTYLE_DROPDOWN
#define BTNS_AUTOSIZE TBSTYLE_AUTOSIZE
#define BTNS_NOPREFIX TBSTYLE_NOPREFIX
#define BTNS_SHOWTEXT 0x0040
#define BTNS_WHOLEDROPDOWN 0x0080

/* window styles */
#define TBSTYLE_TOOLTIPS 0x0100
#define TBSTYLE_WRAPABLE 0x0200
#define TBSTYLE_ALTDRAG 0x0400
#define TBSTYLE_FLAT 0x0800
#define TBSTYLE_LIST 0x1000
#define TBSTYLE_CUSTOMERASE 0x2000
#define TBSTYLE_REGISTERDROP 0x4000
#define TBSTYLE_TRANSPARENT 0x8000

/* extended styles */
#define TBSTYLE_EX_DRAWDDARROWS 0x00000001
#define TBSTYLE_EX_MIXEDBUTTONS 0x00000008
#define TBSTYLE_EX_HIDECLIPPEDBUTTONS 0x00000010
#define TBSTYLE_EX_DOUBLEBUFFER 0x00000080

/* button states */
#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08
#define TBSTATE_INDETERMINATE 0x10
#define TBSTATE_WRAP 0x20
#define TBSTATE_ELLIPSES 0x40
#define TBSTATE_MARKED 0x80

typedef struct _TBBUTTON {
  // An index into the images, or I_IMAGENONE. For a separator it is the gap's width in pixels
  // instead.
  int iBitmap;
  int idCommand;
  // TBSTATE_* bits. A zeroed button lacks TBSTATE_ENABLED and so comes up disabled.
  BYTE fsState;
  // One byte, so just the button styles, 0x0080 and below, fit; the window styles begin at 0x0100
  // and belong to the toolbar's own style.
  BYTE fsStyle;
#if UINTPTR_MAX > 0xFFFFFFFFu
  // Fills the gap before dwData: 4 + 4 + 1 + 1 = 10 bytes so far, and 6 more reach 16, a multiple
  // of 8. The record is then 32 bytes long.
  BYTE bReserved[6];
#else
  // Here 10 + 2 = 12 is enough for 4-byte alignment, and the record is 20 bytes long.
  BYTE bReserved[2];
#endif
  DWORD_PTR dwData;
  // Holds either the index of a string added with TB_ADDSTRING or a pointer to the text, hence the
  // pointer-sized type.
  INT_PTR iString;
} TBBUTTON, *PTBBUTTON, *LPTBBUTTON;
typedef const TBBUTTON* LPCTBBUTTON;

typedef struct tagTBADDBITMAP {
  HINSTANCE hInst;
  // A bitmap's resource id within hInst, or a bitmap handle when hInst is null.
  UINT_PTR nID;
} TBADDBITMAP, *LPTBADDBITMAP;
// Not a real module but a marker for the control's built-in bitmaps. The cast through LONG_PTR
// sets all bits of the handle at either pointer size.
#define HINST_COMMCTRL ((HINSTANCE)(LONG_PTR)-1)

typedef struct tagTBREPLACEBITMAP {
  HINSTANCE hInstOld;
  UINT_PTR nIDOld;
  HINSTANCE hInstNew;
  UINT_PTR nIDNew;
  int nButtons;
} TBREPLACEBITMAP, *LPTBREPLACEBITMAP;

/* iBitmap of a button that shows no image */
#define I_IMAGENONE (-2)

typedef struct {
  // Must be set to sizeof(TBBUTTONINFOA) before the record is sent, for reading as well as for
  // writing; dwMask then selects the fields by TBIF_* bits.
  UINT cbSize;
  DWORD dwMask;
  int idCommand;
  int iImage;
  BYTE fsState;
  BYTE fsStyle;
  WORD cx;
  DWORD_PTR lParam;
  LPSTR pszText;
  int cchText;
} TBBUTTONINFOA, *LPTBBUTTONINFOA;
#define TBIF_IMAGE 0x00000001
#define TBIF_TEXT 0x00000002
#define TBIF_STATE 0x00000004
#define TBIF_STYLE 0x00000008
#define TBIF_LPARAM 0x00000010
#define TBIF_COMMAND 0x00000020
#define TBIF_SIZE 0x00000040
// Selects no field: it makes the wParam of TB_GETBUTTONINFO and TB_SETBUTTONINFO a position
// instead of a command id.
#define TBIF_BYINDEX 0x80000000

// The state messages from here to TB_GETSTATE take a command id in wParam, whereas
// TB_DELETEBUTTON, TB_GETBUTTON and TB_GETITEMRECT take a position. Mixing them up reaches another
// button or none.
#define TB_ENABLEBUTTON (WM_USER + 1)
#define TB_CHECKBUTTON (WM_USER + 2)
#define TB_PRESSBUTTON (WM_USER + 3)
#define TB_HIDEBUTTON (WM_USER + 4)
#define TB_INDETERMINATE (WM_USER + 5)
#define TB_MARKBUTTON (WM_USER + 6)
#define TB_ISBUTTONENABLED (WM_USER + 9)
#define TB_ISBUTTONCHECKED (WM_USER + 10)
#define TB_ISBUTTONPRESSED (WM_USER + 11)
#define TB_ISBUTTONHIDDEN (WM_USER + 12)
#define TB_ISBUTTONINDETERMINATE (WM_USER + 13)
#define TB_ISBUTTONHIGHLIGHTED (WM_USER + 14)
#define TB_SETSTATE (WM_USER + 17)
#define TB_GETSTATE (WM_USER + 18)
#define TB_ADDBITMAP (WM_USER + 19)
#define TB_ADDBUTTONSA (WM_USER + 20)
#define TB_INSERTBUTTONA (WM_USER + 21)
#define TB_DELETEBUTTON (WM_USER + 22)
#define TB_GETBUTTON (WM_USER + 23)
#define TB_BUTTONCOUNT (WM_USER + 24)
#define TB_COMMANDTOINDEX (WM_USER + 25)
#define TB_ADDSTRINGA (WM_USER + 28)
#define TB_GETITEMRECT (WM_USER + 29)
// Send sizeof(TBBUTTON) in wParam before the first button is added, because the control uses it to
// step through the caller's array.
#define TB_BUTTONSTRUCTSIZE (WM_USER + 30)
#define TB_SETBUTTONSIZE (WM_USER + 31)
#define TB_SETBITMAPSIZE (WM_USER + 32)
#define TB_AUTOSIZE (WM_USER + 33)
#define TB_GETTOOLTIPS (WM_USER + 35)
#define TB_SETTOOLTIPS (WM_USER + 36)
#define TB_SETPARENT (WM_USER + 37)
#define TB_SETROWS (WM_USER + 39)
#define TB_GETROWS (WM_USER + 40)
#define TB_SETCMDID (WM_USER + 42)
#define TB_CHANGEBITMAP (WM_USER + 43)
#define TB_GETBITMAP (WM_USER + 44)
#define TB_GETBUTTONTEXTA (WM_USER + 45)
#define TB_REPLACEBITMAP (WM_USER + 46)
#define TB_SETINDENT (WM_USER + 47)
#define TB_SETIMAGELIST (WM_USER + 48)
#define TB_GETIMAGELIST (WM_USER + 49)
#define TB_GETRECT (WM_USER + 51)
#define TB_SETHOTIMAGELIST (WM_USER + 52)
#define TB_GETHOTIMAGELIST (WM_USER + 53)
#define TB_SETDISABLEDIMAGELIST (WM_USER + 54)
#define TB_GETDISABLEDIMAGELIST (WM_USER + 55)
#define TB_SETSTYLE (WM_USER + 56)
#define TB_GETSTYLE (WM_USER + 57)
#define TB_GETBUTTONSIZE (WM_USER + 58)
#define TB_SETBUTTONWIDTH (WM_USER + 59)
#define TB_SETMAXTEXTROWS (WM_USER + 60)
#define TB_GETTEXTROWS (WM_USER + 61)
#define TB_GETBUTTONINFOA (WM_USER + 65)
#define TB_SETBUTTONINFOA (WM_USER + 66)
#define TB_HITTEST (WM_USER + 69)
#define TB_SETDRAWTEXTFLAGS (WM_USER + 70)
#define TB_GETHOTITEM (WM_USER + 71)
#define TB_SETHOTITEM (WM_USER + 72)
#define TB_MOVEBUTTON (WM_USER + 82)
#define TB_GETMAXSIZE (WM_USER + 83)
#define TB_SETEXTENDEDSTYLE (WM_USER + 84)
#define TB_GETEXTENDEDSTYLE (WM_USER + 85)
#define TB_GETPADDING (WM_USER + 86)
#define TB_SETPADDING (WM_USER + 87)
#define TB_ADDBUTTONS TB_ADDBUTTONSA
#define TB_INSERTBUTTON TB_INSERTBUTTONA
#define TB_ADDSTRING TB_ADDSTRINGA
#define TB_GETBUTTONTEXT TB_GETBUTTONTEXTA
#define TB_GETBUTTONINFO TB_GETBUTTONINFOA
#define TB_SETBUTTONINFO TB_SETBUTTONINFOA

/* notifications, to the parent as WM_NOTIFY */
#define TBN_FIRST (0U - 700U)
// Toolbar codes run from 700 to 720 below zero and the rebar's from 831 to 859, so a parent
// holding both can tell them apart by code alone.
#define TBN_LAST (0U - 720U)
#define TBN_GETBUTTONINFOA (TBN_FIRST - 0)
#define TBN_BEGINDRAG (TBN_FIRST - 1)
#define TBN_ENDDRAG (TBN_FIRST - 2)
#define TBN_DROPDOWN (TBN_FIRST - 10)
#define TBN_HOTITEMCHANGE (TBN_FIRST - 13)
#define TBN_DELETINGBUTTON (TBN_FIRST - 15)

typedef struct tagNMTOOLBARA {
  NMHDR hdr;
  // The command id of the button concerned; for TBN_DROPDOWN it tells the parent which menu to
  // show.
  int iItem;
  TBBUTTON tbButton;
  int cchText;
  LPSTR pszText;
  RECT rcButton;
} NMTOOLBARA, *LPNMTOOLBARA;
typedef NMTOOLBARA NMTOOLBAR;
typedef LPNMTOOLBARA LPNMTOOLBAR;

typedef struct tagNMTBHOTITEM {
  NMHDR hdr;
  // Check dwFlags before using the ids: with HICF_ENTERING there is no old hot button and with
  // HICF_LEAVING no new one.
  int idOld;
  int idNew;
  DWORD dwFlags;
} NMTBHOTITEM, *LPNMTBHOTITEM;
#define HICF_OTHER 0x00000000
#define HICF_MOUSE 0x00000001
#define HICF_ARROWKEYS 0x00000002
#define HICF_ACCELERATOR 0x00000004
#define HICF_DUPACCEL 0x00000008
#define HICF_ENTERING 0x00000010
#define HICF_LEAVING 0x00000020

/* what a TBN_DROPDOWN handler returns */
#define TBDDRET_DEFAULT 0
// TBDDRET_DEFAULT means the parent dealt with the drop-down, this value that it did not, and the
// next one asks for the click to be treated as an ordinary press.
#define TBDDRET_NODEFAULT 1
#define TBDDRET_TREATPRESSED 2

// The last argument is sizeof(TBBUTTON) and plays the part of TB_BUTTONSTRUCTSIZE, so the caller
// need not send that message. lpButtons has to hold iNumButtons entries of that size.
W32_API HWND CreateToolbarEx(HWND hwnd, DWORD ws, UINT wID, int nBitmaps, HINSTANCE hBMInst,
                             UINT_PTR wBMID, LPCTBBUTTON lpButtons, int iNumButtons, int dxButton,
                             int dyButton, int dxBitmap, int dyBitmap, UINT uStructSize);

W32_END_C

#pragma GCC visibility pop

#endif
