/*
 * The trace of messages (W32_TRACE=messages); see message_trace.cpp.
 */
#ifndef W32_USER_MESSAGE_TRACE_H
#define W32_USER_MESSAGE_TRACE_H

#include "w32/user.h"

namespace w32::user {

bool trace_messages();
// One line on standard error for a message the trace follows; nothing for the others.
void trace_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace w32::user

#endif
