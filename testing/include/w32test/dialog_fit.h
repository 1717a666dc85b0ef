/*
 * Whether a dialog shows its texts whole: each visible button, check box, radio button, group
 * box and one-line label measured with its own font against the room its control gives it.
 */
#ifndef W32TEST_DIALOG_FIT_H
#define W32TEST_DIALOG_FIT_H

#include <string>
#include <vector>

#include "w32/user.h"

namespace w32test {

// The key after the '&' of a control or menu text, lower-cased; empty when it has none ("&&" is
// a plain ampersand).
std::string accelerator_key(const std::string& text);

// The texts of a dialog's controls that do not fit, each with its width and the room.
std::vector<std::string> clipped_controls(HWND dialog);

}  // namespace w32test

#endif
