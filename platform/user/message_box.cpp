/*
 * MessageBoxA: a modal dialog of the class "#32770" like any other, so a test finds it by its
 * caption, reads its text and clicks its buttons. The text may run over several lines
 * ("\n"); the box is sized to it, shows the icon the type asks for and the buttons of the type
 * in the platform's order, with the default button of MB_DEFBUTTONn.
 *
 * Esc and the close box mean Cancel, and only where there is a Cancel button (or a lone OK,
 * which they answer). A box without an owner that is MB_TASKMODAL disables the thread's other
 * top-level windows while it is open.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "user/dialog_internal.h"
#include "user/window_manager.h"
#include "w32/kernel.h"
#include "w32/user.h"
#include "w32/user_draw.h"
#include "user/texts/platform_texts.h"

namespace w32::dialog {
namespace {

constexpr WORD kTextId = 0xFFFF;  // the platform's ids of the text and the icon
constexpr WORD kIconId = 0x0014;

struct ButtonSpec {
  WORD id;
  const char* text;
};

std::vector<ButtonSpec> buttons_for(UINT type) {
  std::vector<ButtonSpec> b;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      b = {{IDOK, w32::text::tr("OK")}, {IDCANCEL, w32::text::tr("Cancel")}};
      break;
    case MB_ABORTRETRYIGNORE:
      b = {{IDABORT, w32::text::tr("&Abort")},
           {IDRETRY, w32::text::tr("&Retry")},
           {IDIGNORE, w32::text::tr("&Ignore")}};
      break;
    case MB_YESNOCANCEL:
      b = {{IDYES, w32::text::tr("&Yes")},
           {IDNO, w32::text::tr("&No")},
           {IDCANCEL, w32::text::tr("Cancel")}};
      break;
    case MB_YESNO:
      b = {{IDYES, w32::text::tr("&Yes")}, {IDNO, w32::text::tr("&No")}};
      break;
    case MB_RETRYCANCEL:
      b = {{IDRETRY, w32::text::tr("&Retry")}, {IDCANCEL, w32::text::tr("Cancel")}};
      break;
    default:
      b = {{IDOK, w32::text::tr("OK")}};
      break;
  }
  if (type & MB_HELP) b.push_back({IDHELP, w32::text::tr("Help")});
  return b;
}

LPCSTR icon_for(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return IDI_HAND;
    case MB_ICONQUESTION:
      return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
      return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
      return IDI_ASTERISK;
  }
  return nullptr;
}

struct Box {
  std::string text;
  std::string caption;
  UINT type = 0;
  std::vector<ButtonSpec> buttons;
  bool has_cancel = false;
};

// Sizes and places everything once the dialog and its font exist.
void lay_out(HWND dlg, const Box& box) {
  auto info = info_of(dlg);
  HFONT font = info ? info->font : nullptr;
  int bx = info ? info->base_x : 6, by = info ? info->base_y : 13;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
  int margin = MulDiv(7, bx, 4) + 2;
  bool has_icon = icon_for(box.type) != nullptr;
  int icon = GetSystemMetrics(SM_CXICON);
  // The text wraps at three fifths of the screen, as the platform's boxes do.
  RECT tr{0, 0, screen_w * 3 / 5, 0};
  DrawTextA(dc, box.text.c_str(), -1, &tr,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  int text_w = tr.right - tr.left, text_h = std::max<LONG>(tr.bottom - tr.top, by);
  SIZE cap{0, 0};
  GetTextExtentPoint32A(dc, box.caption.c_str(), static_cast<int>(box.caption.size()), &cap);
  SelectObject(dc, old);
  DeleteDC(dc);

  int button_w = MulDiv(50, bx, 4), button_h = MulDiv(14, by, 8), gap = MulDiv(4, bx, 4);
  int buttons_w = static_cast<int>(box.buttons.size()) * button_w +
                  static_cast<int>(box.buttons.size() - 1) * gap;
  int text_x = margin + (has_icon ? icon + margin : 0);
  int top_h = std::max(text_h, has_icon ? icon : 0);
  int client_w =
      std::max({text_x + text_w + margin, buttons_w + 2 * margin, static_cast<int>(cap.cx) + 60});
  int buttons_y = margin + top_h + margin;
  int client_h = buttons_y + button_h + margin;

  if (has_icon) MoveWindow(GetDlgItem(dlg, kIconId), margin, margin, icon, icon, FALSE);
  int text_y = margin + (has_icon && text_h < icon ? (icon - text_h) / 2 : 0);
  MoveWindow(GetDlgItem(dlg, kTextId), text_x, text_y, text_w + 1, text_h, FALSE);
  int x = (client_w - buttons_w) / 2;
  for (const ButtonSpec& b : box.buttons) {
    MoveWindow(GetDlgItem(dlg, b.id), x, buttons_y, button_w, button_h, FALSE);
    x += button_w + gap;
  }
  RECT wr{0, 0, client_w, client_h};
  AdjustWindowRectEx(&wr, static_cast<DWORD>(GetWindowLongA(dlg, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(dlg, GWL_EXSTYLE)));
  int w = wr.right - wr.left, h = wr.bottom - wr.top;
  SetWindowPos(dlg, nullptr, std::max(0, (screen_w - w) / 2), std::max(0, (screen_h - h) / 2), w, h,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK box_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  auto* box = reinterpret_cast<Box*>(GetWindowLongPtrA(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      box = reinterpret_cast<Box*>(lp);
      SetWindowLongPtrA(dlg, DWLP_USER, lp);
      if (LPCSTR icon = icon_for(box->type)) {
        HICON h = LoadIconA(nullptr, icon);
        SendDlgItemMessageA(dlg, kIconId, STM_SETICON, reinterpret_cast<WPARAM>(h), 0);
      }
      lay_out(dlg, *box);
      size_t def = std::min<size_t>((box->type & MB_DEFMASK) >> 8, box->buttons.size() - 1);
      HWND b = GetDlgItem(dlg, box->buttons[def].id);
      SendMessageA(dlg, DM_SETDEFID, box->buttons[def].id, 0);
      if (!(box->type & MB_NOFOCUS)) SetFocus(b);
      return FALSE;
    }
    case WM_COMMAND: {
      if (!box) return FALSE;
      WORD id = LOWORD(wp);
      // Help has nothing to show here; the box stays open.
      if (id == IDHELP) return TRUE;
      if (id == IDCANCEL && !box->has_cancel) {
        // Esc or the close box: a lone OK answers, other boxes want a real choice.
        if (box->buttons.size() == 1 || (box->buttons.size() == 2 && box->buttons[1].id == IDHELP))
          EndDialog(dlg, IDOK);
        return TRUE;
      }
      for (const ButtonSpec& b : box->buttons)
        if (b.id == id) {
          EndDialog(dlg, id);
          return TRUE;
        }
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace
}  // namespace w32::dialog

using namespace w32::dialog;

int MessageBoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD) {
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  Box box;
  box.text = text ? text : "";
  box.caption = caption ? caption : w32::text::tr("Error");
  box.type = type;
  box.buttons = buttons_for(type);
  for (const ButtonSpec& b : box.buttons) box.has_cancel = box.has_cancel || b.id == IDCANCEL;

  w32::dlg::Template t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_NOIDLEMSG;
  t.ex_style = (type & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0;
  t.cx = 100;
  t.cy = 50;
  t.caption = box.caption;
  if (icon_for(type)) t.items.push_back(w32::dlg::icon(-1, kIconId, 0, 0));
  t.items.push_back(w32::dlg::control(box.text, kTextId, "Static", SS_LEFT | SS_NOPREFIX | WS_GROUP,
                                      0, 0, 10, 10));
  for (size_t i = 0; i < box.buttons.size(); ++i)
    t.items.push_back(w32::dlg::push_button(box.buttons[i].text, box.buttons[i].id, 0, 0, 10, 10,
                                            i == 0 ? WS_GROUP : 0));
  auto bytes = t.build();

  // A box of the task without an owner holds every other window of the thread.
  std::vector<HWND> held;
  if (!owner && (type & MB_TASKMODAL)) {
    EnumThreadWindows(
        w32::user::current_thread(),
        [](HWND h, LPARAM lp) -> BOOL {
          if (IsWindowEnabled(h) && IsWindowVisible(h))
            reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&held));
    for (HWND h : held) EnableWindow(h, FALSE);
  }
  INT_PTR r = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                      owner, box_proc, reinterpret_cast<LPARAM>(&box));
  for (HWND h : held)
    if (IsWindow(h)) EnableWindow(h, TRUE);
  return r < 0 ? 0 : static_cast<int>(r);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return MessageBoxExA(owner, text, caption, type, 0);
}
