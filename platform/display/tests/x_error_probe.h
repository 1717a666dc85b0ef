/*
 * An X request that fails at the server, made on a connection of the test's own: Xlib reports
 * its error to the process's handler (Xlib's default one ends the process).
 */
#ifndef W32_DISPLAY_TESTS_X_ERROR_PROBE_H
#define W32_DISPLAY_TESTS_X_ERROR_PROBE_H

#include <string>

namespace w32test {

// Sends an event to a window that does not exist and waits for the server's answer; false
// when the display cannot be opened.
bool send_to_missing_window(const std::string& display);

}  // namespace w32test

#endif
