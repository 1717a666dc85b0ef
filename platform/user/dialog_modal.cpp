/*
 * Modal dialogs: DialogBoxParamA and DialogBoxIndirectParamA disable the owner, run the
 * dialog's own message loop (the window manager's modal loop, with IsDialogMessageA for the
 * keyboard) until EndDialog, enable the owner again before the dialog goes, and return the
 * result EndDialog was given (-1 when the dialog could not be made or its loop was abandoned).
 */
#include "user/dialog_internal.h"
#include "w32/kernel.h"
#include "w32/user.h"
#include "w32/wm.h"

namespace w32::dialog {

INT_PTR run_modal(HWND dlg) {
  auto info = info_of(dlg);
  if (!info) return -1;
  w32::wm::run_modal_loop(
      dlg, [&] { return info->ended || !IsWindow(dlg); },
      [&](MSG& m) { return IsDialogMessageA(dlg, &m) != 0; });
  INT_PTR result = info->ended ? info->result : -1;
  // A loop that was abandoned (or a dialog destroyed from outside) leaves the owner to us.
  if (HWND owner = info->disabled_owner) {
    info->disabled_owner = nullptr;
    if (IsWindow(owner)) EnableWindow(owner, TRUE);
  }
  if (IsWindow(dlg)) DestroyWindow(dlg);
  return result;
}

}  // namespace w32::dialog

using namespace w32::dialog;

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA tmpl, HWND owner, DLGPROC proc,
                                LPARAM param) {
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  bool disabled = top && IsWindowEnabled(top);
  if (disabled) EnableWindow(top, FALSE);
  HWND dlg = create_dialog(instance, tmpl, top, proc, param, true);
  auto info = info_of(dlg);
  if (!dlg || !info) {
    if (disabled) EnableWindow(top, TRUE);
    return dlg ? (DestroyWindow(dlg), -1) : -1;
  }
  // EndDialog may already have run inside WM_INITDIALOG.
  if (disabled) {
    if (info->ended)
      EnableWindow(top, TRUE);
    else
      info->disabled_owner = top;
  }
  return run_modal(dlg);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  const DLGTEMPLATE* t = w32::dlg::find_template(instance, name);
  if (!t) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  return DialogBoxIndirectParamA(instance, t, owner, proc, param);
}

BOOL EndDialog(HWND dlg, INT_PTR result) {
  auto info = info_of(dlg);
  if (!info) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  info->ended = true;
  info->result = result;
  // The owner comes back before the dialog hides, so the activation returns to it.
  if (HWND owner = info->disabled_owner) {
    info->disabled_owner = nullptr;
    if (IsWindow(owner)) EnableWindow(owner, TRUE);
  }
  if (IsWindowVisible(dlg))
    SetWindowPos(dlg, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  PostMessageA(dlg, WM_NULL, 0, 0);
  return TRUE;
}
