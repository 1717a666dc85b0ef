/*
 * The timers as the message queues read them; see timers.cpp.
 */
#ifndef W32_USER_TIMERS_H
#define W32_USER_TIMERS_H

#include <cstdint>
#include <optional>

#include "w32/user.h"

namespace w32::user {

// When the thread's next timer is due on the clock (milliseconds), if it has one.
std::optional<uint64_t> next_due_timer(DWORD thread);
// The thread's earliest due WM_TIMER (of window `filter` only, when not null), started over
// when `remove`.
bool take_due_timer(DWORD thread, HWND filter, MSG* out, bool remove);
// The window goes away, and its timers with it.
void kill_window_timers(HWND hwnd);

}  // namespace w32::user

#endif
