/*
 * What the framework's files share among themselves.
 */
#ifndef AFX_INTERNAL_H
#define AFX_INTERNAL_H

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

}  // namespace afx

#endif
