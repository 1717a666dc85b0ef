/*
 * Keyboard use of dialogs: Tab and Shift+Tab through the controls with WS_TABSTOP, the arrow
 * keys within a group (from a WS_GROUP control to the next), Enter for the default button (or
 * the focused push button), Esc for IDCANCEL, and mnemonics ("&Name") with Alt or, where the
 * focused control takes no characters, alone. IsDialogMessageA does this for any dialog's
 * messages, modal or modeless, and dispatches everything else.
 *
 * Controls ask for keys through WM_GETDLGCODE: an edit wants characters and arrows, a
 * multi-line edit with ES_WANTRETURN wants Enter, an open combo box wants them all.
 */
#include <algorithm>
#include <cctype>

#include "user/controls/control_support.h"
#include "user/dialog_internal.h"
#include "w32/user.h"

namespace w32::dialog {
namespace {

DWORD style_of(HWND h) {
  return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE));
}
// The control's own state: a dialog that is not shown yet still has its tab order.
bool usable(HWND h) {
  return (style_of(h) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

// The entry of the dialog's order that is `h` or contains it.
int position_of(const std::vector<HWND>& order, HWND h) {
  for (HWND p = h; p; p = GetParent(p)) {
    auto it = std::find(order.begin(), order.end(), p);
    if (it != order.end()) return static_cast<int>(it - order.begin());
    if (!(style_of(p) & WS_CHILD)) break;
  }
  return -1;
}

void send_command(HWND dlg, int id, HWND from) {
  SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(from));
}

// The control the focus is in, seen from the dialog (a combo box for its edit).
HWND focus_control(HWND dlg, HWND focus) {
  auto order = dialog_order(dlg);
  int i = position_of(order, focus);
  return i >= 0 ? order[static_cast<size_t>(i)] : nullptr;
}

void press_enter(HWND dlg, HWND focus) {
  HWND ctl = focus_control(dlg, focus);
  if (ctl &&
      (SendMessageA(ctl, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    if (IsWindowEnabled(ctl)) send_command(dlg, GetDlgCtrlID(ctl), ctl);
    return;
  }
  LRESULT def = SendMessageA(dlg, DM_GETDEFID, 0, 0);
  if (HIWORD(def) == DC_HASDEFID) {
    HWND b = GetDlgItem(dlg, LOWORD(def));
    if (!b || IsWindowEnabled(b)) send_command(dlg, LOWORD(def), b);
    return;
  }
  send_command(dlg, IDOK, GetDlgItem(dlg, IDOK));
}

// Finds the control whose mnemonic is `c` and acts on it; true when one was found.
bool mnemonic(HWND dlg, HWND focus, char c) {
  if (!c) return false;
  auto order = dialog_order(dlg);
  if (order.empty()) return false;
  int start = position_of(order, focus);
  int n = static_cast<int>(order.size());
  for (int k = 1; k <= n; ++k) {
    HWND h = order[static_cast<size_t>((start + k + n) % n)];
    if (!IsWindowVisible(h)) continue;
    LRESULT code = SendMessageA(h, WM_GETDLGCODE, 0, 0);
    if (!(code & (DLGC_BUTTON | DLGC_STATIC))) continue;
    if ((code & DLGC_STATIC) && (style_of(h) & SS_NOPREFIX) && !(code & DLGC_BUTTON)) continue;
    char text[256] = {};
    GetWindowTextA(h, text, sizeof text);
    char m = 0;
    w32::controls::strip_mnemonic(text, &m);
    if (!m ||
        std::tolower(static_cast<unsigned char>(m)) != std::tolower(static_cast<unsigned char>(c)))
      continue;
    if (code & DLGC_STATIC) {
      // A label or group box: to the next control that takes the focus.
      HWND next = GetNextDlgTabItem(dlg, h, FALSE);
      if (next) set_dialog_focus(dlg, next);
      return true;
    }
    if (!IsWindowEnabled(h)) continue;
    set_dialog_focus(dlg, h);
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
      send_command(dlg, GetDlgCtrlID(h), h);
    else
      SendMessageA(h, BM_CLICK, 0, 0);
    return true;
  }
  return false;
}

}  // namespace
}  // namespace w32::dialog

using namespace w32::dialog;

HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) {
  auto order = dialog_order(dlg);
  int n = static_cast<int>(order.size());
  if (!n) return nullptr;
  int at = ctl ? position_of(order, ctl) : -1;
  if (at < 0) at = previous ? 0 : n - 1;
  for (int k = 1; k <= n; ++k) {
    int i = previous ? (at - k + n * 2) % n : (at + k) % n;
    HWND h = order[static_cast<size_t>(i)];
    if (usable(h) && (style_of(h) & WS_TABSTOP)) return h;
  }
  return ctl;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous) {
  auto order = dialog_order(dlg);
  int n = static_cast<int>(order.size());
  if (!n) return nullptr;
  int at = ctl ? position_of(order, ctl) : 0;
  if (at < 0) at = 0;
  // The group: back to its WS_GROUP control (or the first), forward to the next group.
  int first = at;
  while (first > 0 && !(style_of(order[static_cast<size_t>(first)]) & WS_GROUP)) --first;
  int last = at + 1;
  while (last < n && !(style_of(order[static_cast<size_t>(last)]) & WS_GROUP)) ++last;
  int size = last - first;
  for (int k = 1; k <= size; ++k) {
    int i = previous ? first + (at - first - k + size * 2) % size : first + (at - first + k) % size;
    HWND h = order[static_cast<size_t>(i)];
    if (usable(h)) return h;
  }
  return ctl ? ctl : order[static_cast<size_t>(at)];
}

BOOL IsDialogMessageA(HWND dlg, LPMSG m) {
  if (!m || !dlg || !IsWindow(dlg)) return FALSE;
  if (m->hwnd != dlg && !IsChild(dlg, m->hwnd)) return FALSE;
  HWND target = m->hwnd;
  switch (m->message) {
    case WM_KEYDOWN: {
      LRESULT code = SendMessageA(target, WM_GETDLGCODE, m->wParam, reinterpret_cast<LPARAM>(m));
      if (code & DLGC_WANTMESSAGE) break;
      switch (m->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          SendMessageA(dlg, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          bool back = m->wParam == VK_LEFT || m->wParam == VK_UP;
          HWND from = focus_control(dlg, target);
          HWND next = GetNextDlgGroupItem(dlg, from, back);
          if (next && next != from) {
            SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
            // Moving onto an automatic radio button checks it, as a click would.
            LRESULT nc = SendMessageA(next, WM_GETDLGCODE, 0, 0);
            if ((nc & DLGC_RADIOBUTTON) && (style_of(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
              SendMessageA(next, BM_CLICK, 0, 0);
          }
          return TRUE;
        }
        case VK_RETURN:
          press_enter(dlg, target);
          return TRUE;
        case VK_ESCAPE: {
          HWND cancel = GetDlgItem(dlg, IDCANCEL);
          if (cancel && !IsWindowEnabled(cancel)) return TRUE;
          send_command(dlg, IDCANCEL, cancel);
          return TRUE;
        }
      }
      break;
    }
    case WM_CHAR: {
      LRESULT code = SendMessageA(target, WM_GETDLGCODE, m->wParam, reinterpret_cast<LPARAM>(m));
      if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) break;
      if (m->wParam == '\t' && (code & DLGC_WANTTAB)) break;
      if (mnemonic(dlg, target, static_cast<char>(m->wParam))) return TRUE;
      break;
    }
    case WM_SYSCHAR:
      if (mnemonic(dlg, target, static_cast<char>(m->wParam))) return TRUE;
      break;
    case WM_SYSKEYDOWN:
      // Alt with a letter or digit, from hosts that send no WM_SYSCHAR for it.
      if ((m->wParam >= 'A' && m->wParam <= 'Z') || (m->wParam >= '0' && m->wParam <= '9')) {
        if (mnemonic(dlg, target, static_cast<char>(m->wParam))) return TRUE;
      }
      break;
  }
  TranslateMessage(m);
  DispatchMessageA(m);
  return TRUE;
}
