/*
 * Our own window-manager interface beside the platform's: pumping a thread's messages, the
 * virtual clock's effect on timers, modal loops and what they do when they would go idle.
 * Used by the platform's own modal loops (dialogs, message boxes, menus), the display hosts
 * and the tests; programs never need it.
 */
#ifndef W32_WM_H
#define W32_WM_H

// The platform's hooks for tests: exported from the library, seen by test targets only.
#pragma GCC visibility push(default)

#ifdef __cplusplus
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "w32/user.h"

namespace w32::wm {

// What a message loop sees when it has nothing to do.
struct IdleInfo {
  bool modal = false;     // a modal loop (dialog, message box, menu, move) rather than GetMessage
  HWND window = nullptr;  // the modal window, if any
  std::string title;      // its caption, for a test's failure message
  bool timer_pending = false;
  uint64_t next_timer_due = 0;  // clock time of the thread's next timer, when one is pending
};

enum class IdleAction {
  Wait,   // block until a message arrives or a timer falls due
  Retry,  // something was done (a responder acted, the clock moved): look again
  Abort,  // end the modal loop as failed (a test with nothing to answer it)
};

using IdleHandler = std::function<IdleAction(const IdleInfo&)>;

// Process-wide; the tests install one that runs their responders. Returns the previous one.
IdleHandler set_idle_handler(IdleHandler handler);

// Dispatches everything that is ready on the calling thread now (sent and posted messages,
// paints, due timers) without waiting. Returns how many messages were dispatched.
int pump();

// The calling thread's next timer due time on the machine's clock.
std::optional<uint64_t> next_timer_due();

// Virtual clock: moves time forward by ms, running in order every timer and message of the
// calling thread that falls due on the way.
void advance(uint64_t ms);

// Waits up to real_ms of real time for a message to arrive on the calling thread's queue.
bool wait_message_for(uint32_t real_ms);

// Runs a modal loop on the calling thread until done() holds. pretranslate may consume a
// message (dialog navigation) by returning true. Returns false when the loop was aborted by
// the idle handler or ended by WM_QUIT (which is then posted again for the outer loop).
bool run_modal_loop(HWND window, const std::function<bool()>& done,
                    const std::function<bool(MSG&)>& pretranslate = nullptr);

// How many modal loops the calling thread is inside.
int modal_depth();

// A window procedure of the platform's own, handling a message that DispatchMessageA handed it,
// says it reached no application code and changed nothing an application could show (a
// capture window's preview tick): the framework's loop then has no cause to refresh its
// command states. Only the innermost dispatch under way is marked.
void dispatch_changed_nothing();
// Whether the calling thread's last DispatchMessageA to return was so marked.
bool last_dispatch_changed_nothing();

}  // namespace w32::wm

#endif
#ifdef __cplusplus
namespace w32::user {
// What the window manager does when the session ends (the session signals call it), for tests
// that end a session without a signal.
void on_session_end(UINT flags);
}  // namespace w32::user
#endif

#pragma GCC visibility pop

#endif
