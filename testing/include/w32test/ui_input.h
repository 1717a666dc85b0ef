/*
 * Driving windows as a user would, for tests: clicks at a window's middle (or a point in it)
 * with the simulated mouse, keys and typed text to the focus window, and pumping the thread's
 * messages through a modeless dialog's IsDialogMessageA. Every action pumps afterwards, so its
 * effects have happened when it returns.
 */
#ifndef W32TEST_UI_INPUT_H
#define W32TEST_UI_INPUT_H

#include <string>

#include "w32/user.h"

namespace w32test {

// Dispatches everything ready; with a dialog, its messages go through IsDialogMessageA first.
void pump_ui(HWND dialog = nullptr);
// A left click at a point of the window's client area (default: the middle).
void click(HWND window, HWND dialog = nullptr);
void click_at(HWND window, int client_x, int client_y, HWND dialog = nullptr);
void double_click_at(HWND window, int client_x, int client_y, HWND dialog = nullptr);
// Chooses the entry with that text in a drop-down combo box with two clicks, as a user does:
// one on the field drops the list, one on the entry (scrolled into view) picks it. False
// when the combo box has no such entry or its list did not open.
bool choose_in_combo(HWND combo, const std::string& text, HWND dialog = nullptr);
// A key pressed and released, with Shift held when asked.
void press(int vk, HWND dialog = nullptr, bool shift = false);
// Characters typed at the focus window.
void type(const std::string& text, HWND dialog = nullptr);
// A window's text and class.
std::string text_of(HWND window);
std::string class_of(HWND window);

}  // namespace w32test

#endif
