/*
 * Activation and the key state as the rest of the window manager drives them; see focus.cpp.
 */
#ifndef W32_USER_FOCUS_H
#define W32_USER_FOCUS_H

#include "w32/user.h"

namespace w32::user {

// Makes a top-level window the active one; `by_click` when a mouse click activates it.
void activate_window(HWND hwnd, bool by_click);
// A key message the thread has just retrieved: GetKeyState answers from these.
void note_retrieved_key(const MSG& m);

}  // namespace w32::user

#endif
