/*
 * The help service: WinHelpA opens a program's help file in the platform's help viewer.
 */
#ifndef W32_WINHELP_H
#define W32_WINHELP_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include "types.h"

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_SETCONTENTS 0x0005
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_FORCEFILE 0x0009
#define HELP_FINDER 0x000B

// What WM_HELP's lParam points to: sent for F1 to the window with the focus, and passed by
// the default window procedure to the parent of a child or the owner of an owned window.
#define HELPINFO_WINDOW 0x0001
#define HELPINFO_MENUITEM 0x0002
typedef struct tagHELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
} HELPINFO, *LPHELPINFO;

// HELP_CONTENTS / HELP_INDEX / HELP_FINDER open the file at its contents page, HELP_CONTEXT at
// the topic numbered dwData, HELP_FORCEFILE shows the file without changing its topic;
// HELP_QUIT closes the viewer of that file (of every file opened for hWndMain when lpszHelp is
// null). A file asked for again is brought forward in the viewer already showing it.
W32_API BOOL WinHelpA(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData);

#pragma GCC visibility pop

#endif
