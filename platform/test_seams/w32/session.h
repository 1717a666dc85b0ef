/*
 * The end of the machine's session, as ExitWindowsEx brings it about.
 *
 * A granted ExitWindowsEx never touches the host computer. It records the request (in this
 * process, and as a line of session.log in the machine directory), marks the session ended
 * (session.end in the machine directory, which every process of the machine can see), and then
 * calls the listeners of this process: the window manager closes the machine's windows.
 *
 * This is our own interface, not the platform's: the window manager registers here, and tests
 * read back what was asked.
 */
#ifndef W32_SESSION_H
#define W32_SESSION_H

// The platform's hooks for tests: exported from the library, seen by test targets only.
#pragma GCC visibility push(default)

#ifdef __cplusplus
#include <vector>

#include "w32/types.h"

namespace w32::session {

// The flags of every ExitWindowsEx request this process had granted, oldest first. Reset when
// the process moves to another machine (w32::machine::reopen).
std::vector<UINT> end_requests();

// Called on the thread of a granted ExitWindowsEx, before it returns, after the session is
// marked ended. A listener that must not destroy windows from inside the caller's message
// handler should post its work instead. Adding the same function twice calls it once.
void add_end_listener(void (*listener)(UINT flags));
void remove_end_listener(void (*listener)(UINT flags));

// From now on SIGTERM, SIGINT and SIGHUP end this process's part of the session as a log-off
// does: every top-level window gets WM_QUERYENDSESSION and WM_ENDSESSION and is closed on its
// thread, whose loop then quits; a second signal ends the process at once. For programs (the
// framework's main installs it), not for tests.
void end_on_signals();
// Ends this process's part of the session as a signal does, from a thread that owns no window
// (a display host that lost its display). False when the process has no window to close.
bool end_as_signal_does();

// Whether a process of this machine ended the session (session.end exists).
bool ended();
// Starts a new session of the machine: session.end goes, session.log stays. For the program
// that plays the machine's start-up, and for tests.
void begin();

}  // namespace w32::session

#endif
#pragma GCC visibility pop

#endif
