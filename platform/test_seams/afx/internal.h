/*
 * What the framework's files share among themselves.
 */
#ifndef AFX_INTERNAL_H
#define AFX_INTERNAL_H

// The platform's hooks for tests: exported from the library, seen by test targets only.
#pragma GCC visibility push(default)

#include "afx/afxwin.h"

namespace afx {

// Passed as pExtra to OnCmdMsg: answer only whether a command handler exists.
inline void* const kQueryHandler = reinterpret_cast<void*>(static_cast<uintptr_t>(1));

// The window object being created on this thread, attached by the first message it receives.
CWnd*& creating_window();

// The running program's one application object.
CWinApp*& the_app();

// The framework's window classes.
const char* frame_class();
const char* view_class();
const char* plain_class();

// Makes a bar's control window (a common control of class `cls`) as a child of `parent`,
// binds it to the bar object and, when the parent is a frame, docks the bar there. The CBRS_*
// bits of `style` stay with the bar object; the window gets the rest and `ctrl_style`.
bool create_control_bar(CControlBar& bar, CWnd* parent, LPCSTR cls, DWORD ctrl_style, DWORD style,
                        UINT id);

// An exception that reached a framework window procedure or dialog procedure: reported the
// framework's way, and the result the platform should see for that message.
LRESULT report_exception(UINT message);

}  // namespace afx

#pragma GCC visibility pop

#endif
