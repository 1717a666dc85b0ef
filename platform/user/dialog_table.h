/*
 * The dialog manager's table of dialog records, as the dialog class keeps it: a dialog window
 * takes over the record made for it in WM_NCCREATE and gives it up in WM_NCDESTROY; see
 * dialog_create.cpp.
 */
#ifndef W32_USER_DIALOG_TABLE_H
#define W32_USER_DIALOG_TABLE_H

#include "w32/user.h"

namespace w32::dialog {

void adopt_pending_info(HWND dlg);
void forget_info(HWND dlg);

}  // namespace w32::dialog

#endif
