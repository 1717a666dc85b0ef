/*
 * The end of the machine's session as the window manager carries it out; see session_end.cpp.
 */
#ifndef W32_USER_SESSION_END_H
#define W32_USER_SESSION_END_H

#include "w32/user.h"

namespace w32::user {

// The session ends: every top-level window of this process is asked to close on its thread.
void on_session_end(UINT flags);
// DispatchMessage's part of it, on the window's thread; false for any other message.
bool handle_end_session(const MSG& m);

}  // namespace w32::user

#endif
