/*
 * The capture driver's own source and format dialogs, as the main frame's timers find and
 * adjust them: the dialog is a top-level window of the dialog class with exactly the given
 * title; adjusting it leaves one button, Cancel, carrying OK's caption, so that whatever the
 * user presses closes the dialog through its cancel path.
 */
#ifndef LUMORA_SHELL_DRIVER_DIALOGS_H
#define LUMORA_SHELL_DRIVER_DIALOGS_H

#include <string>

#include "w32/user.h"

HWND FindDriverDialog(const std::string& title);
void AdjustDriverDialog(HWND dialog);
bool IsDriverOkButtonVisible(HWND dialog);

#endif
