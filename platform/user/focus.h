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
// A host's input (host_input): a key or button pressed or let go, the pointer moved.
void set_key_state(int vk, bool down);
void set_cursor_pos(POINT pt);

}  // namespace w32::user

#endif
