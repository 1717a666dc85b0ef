/*
 * The dialog class "#32770" and DefDlgProcA: the dialog procedure first, then the dialog's
 * default behaviour (its background, focus kept across activation, WM_CLOSE as IDCANCEL, the
 * default button, WM_NEXTDLGCTL), then the window's default.
 *
 * A dialog procedure that handles a message returns TRUE and leaves the message's result in
 * DWLP_MSGRESULT, except for the few messages whose result it returns directly.
 */
#include "user/controls/control_support.h"
#include "user/dialog_internal.h"
#include "user/dialog_table.h"
#include "user/window_manager.h"
#include "w32/user.h"
#include "w32/user_draw.h"

namespace w32::dialog {
namespace {

bool returns_directly(UINT msg) {
  switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case 0x0039:  // WM_COMPAREITEM
    case 0x002E:  // WM_VKEYTOITEM
    case 0x002F:  // WM_CHARTOITEM
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
      return true;
  }
  return false;
}

bool is_push_button(HWND h) {
  return h && (SendMessageA(h, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
}

// Draws `button` as the default push button and the previous one as an ordinary one.
void show_default(HWND dlg, DialogInfo& info, HWND button) {
  if (info.shown_default == button) return;
  if (is_push_button(info.shown_default) && IsChild(dlg, info.shown_default))
    SendMessageA(info.shown_default, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  info.shown_default = nullptr;
  if (is_push_button(button)) {
    SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    info.shown_default = button;
  }
}

void restore_focus(HWND dlg, DialogInfo& info) {
  HWND f = info.saved_focus;
  if (!f || !IsWindow(f) || !IsChild(dlg, f) || !IsWindowEnabled(f) ||
      !(GetWindowLongA(f, GWL_STYLE) & WS_VISIBLE))
    f = GetNextDlgTabItem(dlg, nullptr, FALSE);
  if (f) set_dialog_focus(dlg, f);
}

LRESULT default_processing(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  auto info = info_of(dlg);
  switch (msg) {
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wp);
      HBRUSH b = reinterpret_cast<HBRUSH>(
          SendMessageA(dlg, WM_CTLCOLORDLG, wp, reinterpret_cast<LPARAM>(dlg)));
      if (!b) b = GetSysColorBrush(COLOR_3DFACE);
      RECT c;
      GetClientRect(dlg, &c);
      FillRect(dc, &c, b);
      return 1;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      // The platform's defaults: window colours for edits and lists, the face elsewhere.
      HDC dc = reinterpret_cast<HDC>(wp);
      bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
      SetTextColor(dc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
      SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_3DFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_3DFACE));
    }
    case WM_ACTIVATE:
      if (!info) break;
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND f = GetFocus();
        if (f && IsChild(dlg, f)) info->saved_focus = f;
      } else {
        restore_focus(dlg, *info);
      }
      return 0;
    case WM_SETFOCUS:
      if (info) restore_focus(dlg, *info);
      return 0;
    case WM_SHOWWINDOW:
      if (!wp && info) {
        HWND f = GetFocus();
        if (f && IsChild(dlg, f)) info->saved_focus = f;
      }
      return DefWindowProcA(dlg, msg, wp, lp);
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dlg, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_GETFONT:
      return info ? reinterpret_cast<LRESULT>(info->font) : 0;
    case DM_GETDEFID:
      if (info && info->def_id) return MAKELRESULT(info->def_id, DC_HASDEFID);
      return 0;
    case DM_SETDEFID: {
      if (!info) return FALSE;
      info->def_id = static_cast<WORD>(wp);
      HWND focus = GetFocus();
      // A focused push button stays the one drawn as default.
      if (!(focus && IsChild(dlg, focus) && is_push_button(focus)))
        show_default(dlg, *info, GetDlgItem(dlg, static_cast<int>(wp)));
      return TRUE;
    }
    case DM_REPOSITION: {
      RECT r;
      GetWindowRect(dlg, &r);
      int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
      int x = std::max<LONG>(0, std::min<LONG>(r.left, sw - (r.right - r.left)));
      int y = std::max<LONG>(0, std::min<LONG>(r.top, sh - (r.bottom - r.top)));
      SetWindowPos(dlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_NEXTDLGCTL: {
      HWND target;
      if (LOWORD(lp))
        target = reinterpret_cast<HWND>(wp);
      else
        target = GetNextDlgTabItem(dlg, GetFocus(), wp != 0);
      if (target && IsWindow(target)) set_dialog_focus(dlg, target);
      return 0;
    }
  }
  return DefWindowProcA(dlg, msg, wp, lp);
}

}  // namespace

// A control got the focus: in a dialog, a focused push button is drawn as the default and
// any other control gives the look back to the dialog's default button.
void on_control_focus(HWND control) {
  HWND dlg = dialog_of(control);
  auto info = info_of(dlg);
  if (!info) return;
  if (is_push_button(control))
    show_default(dlg, *info, control);
  else
    show_default(dlg, *info, info->def_id ? GetDlgItem(dlg, info->def_id) : nullptr);
}

}  // namespace w32::dialog

namespace w32::controls {
void control_got_focus(HWND control) {
  w32::dialog::on_control_focus(control);
}
}  // namespace w32::controls

LRESULT DefDlgProcA(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) w32::dialog::adopt_pending_info(dlg);
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dlg, DWLP_DLGPROC));
  INT_PTR handled = 0;
  if (proc) {
    SetWindowLongPtrA(dlg, DWLP_MSGRESULT, 0);
    handled = proc(dlg, msg, wp, lp);
  }
  if (msg == WM_NCDESTROY) {
    LRESULT r = DefWindowProcA(dlg, msg, wp, lp);
    w32::dialog::forget_info(dlg);
    return r;
  }
  if (handled) {
    if (w32::dialog::returns_directly(msg)) return handled;
    return IsWindow(dlg) ? GetWindowLongPtrA(dlg, DWLP_MSGRESULT) : 0;
  }
  if (!IsWindow(dlg)) return 0;
  return w32::dialog::default_processing(dlg, msg, wp, lp);
}
