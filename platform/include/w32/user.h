/*
 * user: windows, window classes, messages and queues, timers, focus and capture, hooks,
 * system metrics, cursors and the painting plumbing.
 *
 * The values are the platform's, so programs written against it read as programs of that
 * platform. The drawing functions of this module (FillRect, DrawTextA, ...) are declared in
 * user_draw.h, which this header includes when it exists.
 */
#ifndef W32_USER_H
#define W32_USER_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include "types.h"
#include "winerror.h"

// Declares how a program owns windows and receives events. A class record binds a name to a window
// procedure, CreateWindowExA makes windows of it, and the message loop takes records from the
// thread's queue and dispatches them to that procedure, which hands what it does not handle to
// DefWindowProcA. Sent messages reach the procedure directly, posted ones through the queue.
// Focus, capture, timers, hooks and painting all feed into the same message flow, and several
// acquire calls need their matching release. The numeric values and record layouts are shared by
// programs and the library, so changing one breaks binaries already built against it.
W32_BEGIN_C

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND, LPARAM);
typedef LRESULT(CALLBACK* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);
typedef void(CALLBACK* SENDASYNCPROC)(HWND, UINT, ULONG_PTR, LRESULT);

/* ---- window messages ---- */
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
// A bit in the lParam of the two end-session messages, to be tested with & as other bits may be
// set. The u suffix keeps it positive when widened to a 64-bit LPARAM.
#define ENDSESSION_LOGOFF 0x80000000u
#define WM_SHOWWINDOW 0x0018
#define WM_SETTINGCHANGE 0x001A
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
#define WM_GETMINMAXINFO 0x0024
#define WM_ICONERASEBKGND 0x0027
#define WM_NEXTDLGCTL 0x0028
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_NOTIFYFORMAT 0x0055
#define WM_CONTEXTMENU 0x007B
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_DISPLAYCHANGE 0x007E
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
// With WM_KEYFIRST this bounds the keyboard range, 0x0100 to 0x0108, and the pair can serve as the
// filter arguments of GetMessageA and PeekMessageA.
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
// One wheel notch. The distance arrives as a signed value in the high word of wParam, so a notch
// towards the user is 0xFF88 and must be cast to short to read as -120.
#define WHEEL_DELTA 120
// Ends the client mouse range that starts at 0x0200. The WM_NC mouse messages sit near 0x00A0, so
// a filter over this range misses clicks on the frame and caption.
#define WM_MOUSELAST 0x020A
#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_SIZING 0x0214
#define WM_CAPTURECHANGED 0x0215
#define WM_MOVING 0x0216
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_QUERYNEWPALETTE 0x030F
#define WM_PALETTECHANGED 0x0311
#define WM_HOTKEY 0x0312
// Numbers from here up to 0x7FFF belong to the window class that defines them, so the same number
// can mean different things to two controls. Messages an application shares among its own windows
// start at WM_APP.
#define WM_USER 0x0400
#define WM_APP 0x8000

/* ---- window styles ---- */
#define WS_OVERLAPPED 0x00000000L
// With a 64-bit long this constant is positive, while a style read as LONG from GetWindowLongA is
// negative when the bit is set. Testing with & still works; comparing a LONG style with == does
// not until it is cast to DWORD.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Two bits, WS_BORDER | WS_DLGFRAME. A nonzero (style & WS_CAPTION) may mean a border alone, so a
// caption test compares the masked value with WS_CAPTION.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// Shares its bit with WS_GROUP, as WS_MAXIMIZEBOX does with WS_TABSTOP. The box meaning applies to
// windows with a caption and system menu, the other to controls in a dialog.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
// Adds up to 0x00CF0000. WS_VISIBLE is not part of it, so a window created with this style stays
// hidden until it is shown.
#define WS_OVERLAPPEDWINDOW \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_MDICHILD 0x00000040L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTEXTHELP 0x00000400L
#define WS_EX_RIGHT 0x00001000L
#define WS_EX_LEFT 0x00000000L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_APPWINDOW 0x00040000L
#define WS_EX_OVERLAPPEDWINDOW (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)

/* ---- class styles ---- */
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000

// The smallest int, -2147483648, chosen outside usable coordinates so that it can mark a position
// or size left to the system.
#define CW_USEDEFAULT ((int)0x80000000)

/* ---- ShowWindow ---- */
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

/* ---- SetWindowPos ---- */
#define SWP_NOSIZE 0x0001
// The SWP_NO flags tell SetWindowPos to ignore arguments. Refreshing just the frame after a style
// change takes NOMOVE, NOSIZE, NOZORDER and FRAMECHANGED, 0x27 together, and the coordinates
// passed then do not matter.
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOSENDCHANGING 0x0400
#define HWND_TOP ((HWND)0)
// These small values are markers, not windows, and their meaning depends on the parameter: zero is
// HWND_TOP as an insert-after argument and HWND_DESKTOP as a window for coordinate mapping.
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
#define HWND_DESKTOP ((HWND)0)
#define HWND_BROADCAST ((HWND)0xffff)
#define HWND_MESSAGE ((HWND)-3)

/* ---- GetWindowLong ---- */
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWL_ID (-12)
// Same indices as the GWL set, but meant for the Ptr functions. GetWindowLongA returns a 32-bit
// LONG, which cannot hold a 64-bit procedure address or user pointer. Negative indices name the
// window's built-in fields; zero and up are byte offsets into its cbWndExtra bytes.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_USERDATA (-21)
#define GWLP_ID (-12)
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8
#define DWLP_MSGRESULT 0
// Offsets grow with the pointer size: with 8-byte pointers the result is at 0, the procedure at 8
// and the user slot at 16. The fixed DWL offsets 0, 4 and 8 follow 4-byte fields, so the two sets
// must not be mixed on one dialog.
#define DWLP_DLGPROC sizeof(LRESULT)
#define DWLP_USER (DWLP_DLGPROC + sizeof(void*))
#define GCL_HBRBACKGROUND (-10)
#define GCL_HCURSOR (-12)
#define GCL_HICON (-14)
#define GCL_STYLE (-26)
#define GCLP_HBRBACKGROUND (-10)
#define GCLP_HCURSOR (-12)
#define GCLP_HICON (-14)

/* ---- GetWindow ---- */
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3

/* ---- PeekMessage ---- */
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002
#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
// A mask wider than the flags above, whose bits together make 0x7F, so it covers all of them.
#define QS_ALLINPUT 0x00FF
#define SMTO_NORMAL 0x0000
#define SMTO_BLOCK 0x0001
#define SMTO_ABORTIFHUNG 0x0002

/* ---- WM_SIZE, WM_ACTIVATE, WM_SYSCOMMAND, hit tests ---- */
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2
// Command values are multiples of 16 because the system uses the low four bits of wParam itself.
// Compare (wParam & 0xFFF0): 0xF012 then matches SC_MOVE.
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_RESTORE 0xF120
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
// The sizing edges and corners run without a gap from 10 to HTBOTTOMRIGHT at 17, so one range test
// recognises a resize hit. Keep the order if values are touched.
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTCLOSE 20
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3

/* ---- mouse and key state ---- */
#define MK_LBUTTON 0x0001
// The MK values are bits that arrive combined in the wParam of mouse messages: Shift held with the
// left button is 0x0005. Test them with &.
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
// Function keys are consecutive, so Fn is 0x6F + n: F10 is 0x79 and F12 is 0x7B.
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F10 0x79
#define VK_F12 0x7B
// A pressed key sets the high bit, which makes the SHORT negative; the lowest bit is the toggle
// state. Test for < 0 rather than nonzero, since a toggled key that is up returns 1.
W32_API SHORT GetKeyState(int nVirtKey);
W32_API SHORT GetAsyncKeyState(int vKey);

/* ---- structures ---- */
typedef struct tagMSG {
  // Null for a message posted to the thread rather than to a window; DispatchMessageA has no
  // procedure to call for it, so the loop must handle it itself.
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // A 32-bit millisecond count that wraps after about 49.7 days. Unsigned subtraction of two times
  // stays right across the wrap; a direct < comparison does not.
  DWORD time;
  POINT pt;
} MSG, *PMSG, *LPMSG;

typedef struct tagWNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASSA, *LPWNDCLASSA;
typedef struct tagWNDCLASSEXA {
  // The caller sets this to sizeof(WNDCLASSEXA) before the call. The record differs from WNDCLASSA
  // by this field at the front and hIconSm at the end, so the two cannot be cast to each other.
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
} WNDCLASSEXA, *LPWNDCLASSEXA;

// Arrives as the lParam of WM_NCCREATE and WM_CREATE. lpCreateParams is the last argument of
// CreateWindowExA, the usual way to hand an object pointer to the procedure before the create call
// has returned.
typedef struct tagCREATESTRUCTA {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  // Size and position are stored in the reverse of the call's argument order: cy, cx, y, x. Fill
  // or read them by name, as positional initialisation swaps the axes.
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;

// Comes filled in with WM_GETMINMAXINFO; the handler changes the limits in place. That message can
// arrive before WM_NCCREATE, so a handler must cope with its per-window data not being set yet.
typedef struct tagMINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
} MINMAXINFO, *LPMINMAXINFO;

// In WM_WINDOWPOSCHANGING the fields may still be edited to alter the move; in WM_WINDOWPOSCHANGED
// they report what has happened. Look at flags first, since SWP_NOMOVE or SWP_NOSIZE leaves the
// matching fields without meaning.
typedef struct tagWINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
} WINDOWPOS, *LPWINDOWPOS;

typedef struct tagNCCALCSIZE_PARAMS {
  // On entry to WM_NCCALCSIZE, element 0 is the proposed window rectangle; on return the procedure
  // has shrunk it to the client area. The others describe the old window and client areas.
  RECT rgrc[3];
  LPWINDOWPOS lppos;
} NCCALCSIZE_PARAMS, *LPNCCALCSIZE_PARAMS;

typedef struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
} PAINTSTRUCT, *LPPAINTSTRUCT;

// Common head of the notification records sent with WM_NOTIFY. Larger records such as PSHNOTIFY
// begin with it, so the receiver can read code and idFrom before it knows which full type lParam
// points to.
typedef struct tagNMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
} NMHDR, *LPNMHDR;

typedef struct tagWINDOWPLACEMENT {
  // Set to sizeof(WINDOWPLACEMENT) by the caller before GetWindowPlacement, which uses it to
  // recognise the record.
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
} WINDOWPLACEMENT;

/* ---- classes ---- */
W32_API ATOM RegisterClassA(const WNDCLASSA* lpWndClass);
W32_API ATOM RegisterClassExA(const WNDCLASSEXA* lpWndClass);
W32_API BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance);
W32_API BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass);
W32_API BOOL GetClassInfoExA(HINSTANCE hInstance, LPCSTR lpszClass, LPWNDCLASSEXA lpwcx);
W32_API int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);
W32_API ULONG_PTR GetClassLongPtrA(HWND hWnd, int nIndex);
W32_API ULONG_PTR SetClassLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
// Maps to the pointer-wide function, so the result is a ULONG_PTR that can hold a brush or cursor
// handle. This differs from GetWindowLongA, which is a function of its own with a 32-bit result.
#define GetClassLongA GetClassLongPtrA
#define SetClassLongA SetClassLongPtrA

/* ---- windows ---- */
W32_API HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
                             DWORD dwStyle, int X, int Y, int nWidth, int nHeight, HWND hWndParent,
                             HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
// A macro rather than a function, so its address cannot be taken. It passes 0L as the extended
// style and the other eleven arguments through unchanged.
#define CreateWindowA(cls, name, style, x, y, w, h, parent, menu, inst, param) \
  CreateWindowExA(0L, cls, name, style, x, y, w, h, parent, menu, inst, param)
W32_API BOOL DestroyWindow(HWND hWnd);
W32_API BOOL IsWindow(HWND hWnd);
W32_API BOOL IsWindowVisible(HWND hWnd);
W32_API BOOL IsWindowEnabled(HWND hWnd);
W32_API BOOL IsChild(HWND hWndParent, HWND hWnd);
W32_API BOOL IsIconic(HWND hWnd);
W32_API BOOL IsZoomed(HWND hWnd);
W32_API BOOL EnableWindow(HWND hWnd, BOOL bEnable);
W32_API BOOL ShowWindow(HWND hWnd, int nCmdShow);
W32_API BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
W32_API BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy,
                          UINT uFlags);
W32_API BOOL BringWindowToTop(HWND hWnd);
W32_API BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
W32_API BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
W32_API BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
W32_API BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
// A RECT has the layout of two POINTs, so a rectangle can be mapped by casting its address and
// passing 2 for cPoints.
W32_API int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
// Works from the client size outwards: give it the client rectangle wanted and create the window
// with the result. left and top may turn negative, so take width and height as differences.
W32_API BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu);
W32_API BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
W32_API BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl);
// For a popup this gives the owner, not a parent; GetAncestor with GA_PARENT follows the real
// parent chain.
W32_API HWND GetParent(HWND hWnd);
W32_API HWND SetParent(HWND hWndChild, HWND hWndNewParent);
W32_API HWND GetAncestor(HWND hwnd, UINT gaFlags);
W32_API HWND GetWindow(HWND hWnd, UINT uCmd);
W32_API HWND GetTopWindow(HWND hWnd);
W32_API HWND GetNextWindow(HWND hWnd, UINT wCmd);
W32_API HWND GetDesktopWindow(void);
W32_API HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
W32_API int GetDlgCtrlID(HWND hWnd);
W32_API HWND FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName);
W32_API HWND FindWindowExA(HWND hWndParent, HWND hWndChildAfter, LPCSTR lpszClass,
                           LPCSTR lpszWindow);
W32_API BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
W32_API BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
W32_API BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam);
W32_API HWND WindowFromPoint(POINT Point);
W32_API HWND ChildWindowFromPoint(HWND hWndParent, POINT Point);
W32_API int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
W32_API int GetWindowTextLengthA(HWND hWnd);
W32_API BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
W32_API LONG GetWindowLongA(HWND hWnd, int nIndex);
W32_API LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
W32_API LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex);
W32_API LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
W32_API DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);
W32_API BOOL SetPropA(HWND hWnd, LPCSTR lpString, HANDLE hData);
W32_API HANDLE GetPropA(HWND hWnd, LPCSTR lpString);
W32_API HANDLE RemovePropA(HWND hWnd, LPCSTR lpString);

/* ---- messages ---- */
W32_API LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// The return value tells whether the call completed in time; the window's own answer goes to
// lpdwResult, so a zero return must not be read as the answer.
W32_API LRESULT SendMessageTimeoutA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags,
                                    UINT uTimeout, PDWORD_PTR lpdwResult);
W32_API BOOL SendNotifyMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Returns without waiting for the window procedure, so any pointer in wParam or lParam must stay
// valid until the message is handled. Stack buffers belong in SendMessageA.
W32_API BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
W32_API BOOL PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);
W32_API void PostQuitMessage(int nExitCode);
// The BOOL has three outcomes: positive for a message, 0 for WM_QUIT and -1 for an error. A loop
// should test for > 0, as a bare truth test keeps running on -1 with an unfilled record.
W32_API BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
W32_API BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                          UINT wRemoveMsg);
// Call it before DispatchMessageA: it turns key-down messages into WM_CHAR messages in the queue
// and leaves the record itself unchanged.
W32_API BOOL TranslateMessage(const MSG* lpMsg);
W32_API LRESULT DispatchMessageA(const MSG* lpMsg);
W32_API BOOL WaitMessage(void);
W32_API DWORD GetQueueStatus(UINT flags);
W32_API BOOL InSendMessage(void);
W32_API BOOL ReplyMessage(LRESULT lResult);
W32_API DWORD GetMessageTime(void);
W32_API DWORD GetMessagePos(void);
W32_API LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Used by subclassing code to pass a message on to the procedure it replaced. Calling
// DefWindowProcA instead would skip the behaviour of the control's own class.
W32_API LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                                LPARAM lParam);
W32_API UINT RegisterWindowMessageA(LPCSTR lpString);
W32_API DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll,
                                        DWORD dwMilliseconds, DWORD dwWakeMask);

/* ---- timers ---- */
W32_API UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
W32_API BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

/* ---- focus, activation, capture ---- */
W32_API HWND SetFocus(HWND hWnd);
W32_API HWND GetFocus(void);
W32_API HWND SetActiveWindow(HWND hWnd);
W32_API HWND GetActiveWindow(void);
W32_API BOOL SetForegroundWindow(HWND hWnd);
W32_API HWND GetForegroundWindow(void);
// Sends mouse input to this window even when the pointer is outside it, until ReleaseCapture or
// another window takes over. Drag code should also end on WM_CAPTURECHANGED, since capture can be
// lost without a button-up.
W32_API HWND SetCapture(HWND hWnd);
W32_API BOOL ReleaseCapture(void);
W32_API HWND GetCapture(void);
W32_API BOOL GetCursorPos(LPPOINT lpPoint);
W32_API BOOL SetCursorPos(int X, int Y);

/* ---- hooks ---- */
#define WH_MSGFILTER (-1)
#define WH_KEYBOARD 2
#define WH_GETMESSAGE 3
#define WH_CALLWNDPROC 4
#define WH_CBT 5
#define WH_MOUSE 7
#define HC_ACTION 0
#define HC_NOREMOVE 3
// What lParam points to in a WH_MOUSE hook; wParam is the mouse message there.
typedef struct tagMOUSEHOOKSTRUCT {
  POINT pt;
  HWND hwnd;
  UINT wHitTestCode;
  ULONG_PTR dwExtraInfo;
} MOUSEHOOKSTRUCT, *LPMOUSEHOOKSTRUCT;
W32_API HHOOK SetWindowsHookExA(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId);
W32_API BOOL UnhookWindowsHookEx(HHOOK hhk);
// A hook that gets a negative code has to pass it on through this call and return the result
// without acting on it. Leaving the call out cuts off hooks installed earlier.
W32_API LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);

/* ---- system metrics ---- */
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME
#define SM_CXSIZEFRAME SM_CXFRAME
#define SM_CYSIZEFRAME SM_CYFRAME
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CYSMCAPTION 51
#define SM_CXSMSIZE 52
#define SM_CYSMSIZE 53
#define SM_CXMENUSIZE 54
#define SM_CYMENUSIZE 55
#define SM_CXMAXTRACK 59
#define SM_CYMAXTRACK 60
#define SM_CXMAXIMIZED 61
#define SM_CYMAXIMIZED 62
// Placed with the button count instead of in numeric order; its value 19 falls in the gap between
// SM_CYFULLSCREEN and SM_CYVSCROLL.
#define SM_MOUSEPRESENT 19
#define SM_CMOUSEBUTTONS 43
#define SM_CXMENUCHECK 71
#define SM_CYMENUCHECK 72
W32_API int GetSystemMetrics(int nIndex);
W32_API UINT GetDoubleClickTime(void);

#define SPI_GETWORKAREA 0x0030
// For SPI_GETWORKAREA, pvParam points to a RECT that receives the screen area not covered by
// docked bars, so its left and top need not be zero.
W32_API BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);

/* ---- cursors and icons ---- */
#define IDC_ARROW MAKEINTRESOURCEA(32512)
// The IDC values are ids packed into pointers, not text. For these stock cursors LoadCursorA takes
// a null hInstance.
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_UPARROW MAKEINTRESOURCEA(32516)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_SIZENWSE MAKEINTRESOURCEA(32642)
#define IDC_SIZENESW MAKEINTRESOURCEA(32643)
#define IDC_SIZEWE MAKEINTRESOURCEA(32644)
#define IDC_SIZENS MAKEINTRESOURCEA(32645)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEA(32650)
W32_API HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
W32_API HCURSOR SetCursor(HCURSOR hCursor);
W32_API HCURSOR GetCursor(void);
W32_API int ShowCursor(BOOL bShow);

/* ---- painting plumbing (drawing itself is in gdi.h and user_draw.h) ---- */
#define RDW_INVALIDATE 0x0001
// Bits come in opposing pairs, such as INVALIDATE with VALIDATE and ERASE with NOERASE. A common
// mix is INVALIDATE, ERASE and UPDATENOW, 0x0105, which marks the area and paints it before the
// call returns.
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800
// A null lpRect stands for the whole client area. The call just adds to the update region;
// painting follows when WM_PAINT is delivered, so several calls merge into one repaint.
W32_API BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
W32_API BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
W32_API BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
W32_API BOOL UpdateWindow(HWND hWnd);
W32_API BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);
// Belongs in the WM_PAINT handler and is matched by EndPaint with the same record. It validates
// the update region; a handler that skips it without validating keeps receiving WM_PAINT.
W32_API HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
W32_API BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
// For drawing outside WM_PAINT. Pair it with ReleaseDC, not EndPaint, and note that it leaves the
// update region as it was.
W32_API HDC GetDC(HWND hWnd);
W32_API HDC GetWindowDC(HWND hWnd);
W32_API int ReleaseDC(HWND hWnd, HDC hDC);
W32_API HWND WindowFromDC(HDC hDC);
W32_API BOOL LockWindowUpdate(HWND hWndLock);

/* ---- rectangles ---- */
W32_API BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
W32_API BOOL SetRectEmpty(LPRECT lprc);
W32_API BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc);
W32_API BOOL InflateRect(LPRECT lprc, int dx, int dy);
W32_API BOOL OffsetRect(LPRECT lprc, int dx, int dy);
// Returns zero and empties the destination when the sources do not overlap; rectangles that merely
// share an edge count as not overlapping.
W32_API BOOL IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
W32_API BOOL UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
// The result has to be a rectangle, so something is cut off just when the second source spans the
// first fully in one direction; otherwise the destination is a copy of the first.
W32_API BOOL SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
W32_API BOOL IsRectEmpty(const RECT* lprc);
// Includes the left and top edges but not right and bottom: for 0,0,10,10 the point 9,9 is inside
// and 10,10 is outside. Adjacent rectangles thus do not both claim a point.
W32_API BOOL PtInRect(const RECT* lprc, POINT pt);
W32_API BOOL EqualRect(const RECT* lprc1, const RECT* lprc2);

/* ---- accelerators ---- */
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10
// FVIRTKEY in fVirt decides whether key is a VK code or a character code. A padding byte follows
// fVirt, so the record takes 6 bytes.
typedef struct tagACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
} ACCEL, *LPACCEL;
W32_API HACCEL LoadAcceleratorsA(HINSTANCE hInstance, LPCSTR lpTableName);
W32_API HACCEL CreateAcceleratorTableA(LPACCEL paccel, int cAccel);
W32_API BOOL DestroyAcceleratorTable(HACCEL hAccel);
// Call it before TranslateMessage and DispatchMessageA. A nonzero result means the key became a
// command, and the loop must skip both or the key is handled twice.
W32_API int TranslateAcceleratorA(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg);

/* ---- misc ---- */
W32_API BOOL MessageBeep(UINT uType);
W32_API BOOL FlashWindow(HWND hWnd, BOOL bInvert);

W32_END_C

/* The rest of the module, in headers of their own. */
#if __has_include("user_draw.h")
#include "user_draw.h"
#endif
#if __has_include("user_controls.h")
#include "user_controls.h"
#endif
#if __has_include("user_dialogs.h")
#include "user_dialogs.h"
#endif
#if __has_include("user_menus.h")
#include "user_menus.h"
#endif

#pragma GCC visibility pop

#endif
