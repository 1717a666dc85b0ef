/*
 * Creating dialogs from templates: the dialog font and its base units, dialog units to pixels,
 * the window of the dialog class with its frame and position, its controls in template order,
 * the default button, WM_INITDIALOG and the first focus; and the modeless entry points.
 *
 * Placement follows the platform: the template's x and y place the client area relative to the
 * owner's client area (DS_ABSALIGN: the screen; DS_CENTER: the screen's middle; none, x and y
 * both 0: centred on the owner, as the dialog manager centres a dialog with no place of its
 * own), and a pop-up dialog is moved back onto the screen if it would stick out.
 */
#include <algorithm>
#include <map>
#include <mutex>

#include "user/dialog_internal.h"
#include "user/dialog_table.h"
#include "user/window_manager.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/user.h"

namespace w32::dialog {
namespace {

std::mutex& table_mutex() {
  // Allocated and never freed, like the table, so both stay usable while static objects are being
  // destroyed at exit.
  static auto* m = new std::mutex;
  return *m;
}
std::map<HWND, std::shared_ptr<DialogInfo>>& table() {
  // The initialiser runs once, so the listener that empties the table on a reopen is registered a
  // single time.
  static auto* t = [] {
    auto* m = new std::map<HWND, std::shared_ptr<DialogInfo>>;
    w32::machine::add_reopen_listener([] {
      std::lock_guard<std::mutex> g(table_mutex());
      table().clear();
    });
    return m;
  }();
  return *t;
}

// The record the next dialog window created on this thread takes over in WM_NCCREATE.
thread_local std::shared_ptr<DialogInfo> t_creating;

// How an item's resource-id text reaches its control: "\xFF" and the id's two bytes.
struct OrdinalText {
  char bytes[4];
  explicit OrdinalText(int id)
      : bytes{static_cast<char>(0xFF), static_cast<char>(id & 0xFF),
              static_cast<char>((id >> 8) & 0xFF), 0} {}
};

}  // namespace

// Returns a shared pointer, so a caller's record stays valid even if the dialog is destroyed and
// forgotten meanwhile; null means the window is not a known dialog.
std::shared_ptr<DialogInfo> info_of(HWND dlg) {
  if (!dlg) return nullptr;
  std::lock_guard<std::mutex> g(table_mutex());
  auto& t = table();
  auto it = t.find(dlg);
  return it == t.end() ? nullptr : it->second;
}

// Called from the dialog class's WM_NCCREATE and WM_NCDESTROY.
void adopt_pending_info(HWND dlg) {
  if (!t_creating) return;
  std::lock_guard<std::mutex> g(table_mutex());
  // Moving the record out empties t_creating, so another dialog window created later on this
  // thread can't take over the same one.
  table()[dlg] = std::move(t_creating);
  t_creating.reset();
}

void forget_info(HWND dlg) {
  std::shared_ptr<DialogInfo> gone;
  {
    std::lock_guard<std::mutex> g(table_mutex());
    auto& t = table();
    auto it = t.find(dlg);
    if (it == t.end()) return;
    // The entry leaves the table under the lock, while the handles are released outside it. They
    // are also set to null, because others may still hold the record.
    gone = it->second;
    t.erase(it);
  }
  if (gone->own_font && gone->font) DeleteObject(gone->font);
  gone->font = nullptr;
  if (gone->menu) DestroyMenu(gone->menu);
  gone->menu = nullptr;
}

void base_units(HFONT font, int* x, int* y) {
  *x = 6;
  *y = 13;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return;
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA tm{};
  SIZE sz{0, 0};
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // The average letter width is the extent of 52 letters, halved with rounding: 340 / 26 = 13, and
  // (13 + 1) / 2 = 7. If measuring fails, the 6 by 13 set at the start stays in force.
  if (GetTextMetricsA(dc, &tm) && GetTextExtentPoint32A(dc, kAlphabet, 52, &sz) &&
      tm.tmHeight > 0) {
    *x = std::max<LONG>(1, (sz.cx / 26 + 1) / 2);
    *y = tm.tmHeight;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
}

HFONT create_dialog_font(const DialogTemplate& t) {
  // Without a font in the template the result is null, and base_units then measures the system
  // font.
  if (!t.has_font) return nullptr;
  std::string face = t.face;
  if (lstrcmpiA(face.c_str(), "MS Shell Dlg") == 0 ||
      lstrcmpiA(face.c_str(), "MS Shell Dlg 2") == 0)
    face = "MS Sans Serif";
  int points = t.point_size == 0x7FFF ? 8 : t.point_size;
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  if (dpi <= 0) dpi = 96;
  // A negative height asks for the character height without internal leading: 8 points at 96 dpi
  // give 8 * 96 / 72, rounded to 11, so -11 is passed.
  return CreateFontA(-MulDiv(points, dpi, 72), 0, 0, 0, t.weight ? t.weight : FW_NORMAL, t.italic,
                     FALSE, FALSE, t.charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

// Lists the controls in the order used for the dialog. A visible, enabled container with
// WS_EX_CONTROLPARENT is replaced by its own controls, recursively; a hidden or disabled one is
// listed as a single window, so its contents stay out.
std::vector<HWND> dialog_order(HWND dlg) {
  std::vector<HWND> out;
  std::vector<HWND> kids;
  {
    auto w = w32::user::find(dlg);
    if (!w) return out;
    std::lock_guard<std::recursive_mutex> g(w32::user::state().mu);
    kids = w->children;
  }
  // Children are kept topmost first and a new child goes on top, so the template's order is
  // the reverse.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    HWND k = *it;
    LONG ex = GetWindowLongA(k, GWL_EXSTYLE);
    LONG st = GetWindowLongA(k, GWL_STYLE);
    if ((ex & WS_EX_CONTROLPARENT) && (st & WS_VISIBLE) && !(st & WS_DISABLED)) {
      auto inner = dialog_order(k);
      out.insert(out.end(), inner.begin(), inner.end());
    } else {
      out.push_back(k);
    }
  }
  return out;
}

HWND dialog_of(HWND control) {
  HWND found = nullptr;
  for (HWND p = GetParent(control); p; p = GetParent(p)) {
    // The search goes on after a match, so a control on a page nested in a dialog yields the
    // outermost dialog. It stops at the first window that isn't a child, as GetParent would lead
    // from there to the owner.
    if (info_of(p)) found = p;
    if (!(GetWindowLongA(p, GWL_STYLE) & WS_CHILD)) break;
  }
  return found;
}

void set_dialog_focus(HWND dlg, HWND control) {
  (void)dlg;
  if (!control) return;
  // Text fields that ask for it get their whole content selected (0 to -1), so typing replaces it.
  if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
    SendMessageA(control, EM_SETSEL, 0, -1);
  SetFocus(control);
}

HWND create_dialog(HINSTANCE instance, const void* tmpl, HWND owner, DLGPROC proc, LPARAM param,
                   bool modal) {
  DialogTemplate t;
  if (!read_template(tmpl, t)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto info = std::make_shared<DialogInfo>();
  info->modal = modal;
  HFONT font = create_dialog_font(t);
  info->font = font;
  info->own_font = font != nullptr;
  base_units(font, &info->base_x, &info->base_y);
  int bx = info->base_x, by = info->base_y;

  DWORD style = t.style, ex = t.ex_style;
  if (style & DS_MODALFRAME) ex |= WS_EX_DLGMODALFRAME;
  if (style & DS_CONTROL) {
    style &= ~(WS_CAPTION | WS_SYSMENU);
    ex |= WS_EX_CONTROLPARENT;
  }
  if (style & DS_CONTEXTHELP) ex |= WS_EX_CONTEXTHELP;
  if (style & (DS_SYSMODAL)) ex |= WS_EX_TOPMOST;
  bool visible = (style & WS_VISIBLE) != 0;
  style &= ~WS_VISIBLE;

  HMENU menu = nullptr;
  if (!(style & WS_CHILD)) {
    if (t.menu_ordinal >= 0)
      menu = LoadMenuA(instance, MAKEINTRESOURCEA(t.menu_ordinal));
    else if (!t.menu.empty())
      menu = LoadMenuA(instance, t.menu.c_str());
  }
  info->menu = menu;

  RECT r{0, 0, MulDiv(t.cx, bx, 4), MulDiv(t.cy, by, 8)};
  AdjustWindowRectEx(&r, style, menu != nullptr, ex);
  POINT pos{r.left, r.top};
  SIZE size{r.right - r.left, r.bottom - r.top};
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  if (style & DS_CENTER) {
    pos.x = (sw - size.cx) / 2;
    pos.y = (sh - size.cy) / 2;
  } else if (style & DS_CENTERMOUSE) {
    GetCursorPos(&pos);
    pos.x -= size.cx / 2;
    pos.y -= size.cy / 2;
  } else if (t.x == 0 && t.y == 0 && !(style & (WS_CHILD | DS_ABSALIGN))) {
    // A dialog without a place of its own opens centred on its owner (the screen without one).
    RECT o{0, 0, sw, sh};
    if (HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr) GetWindowRect(top, &o);
    pos.x = o.left + (o.right - o.left - size.cx) / 2;
    pos.y = o.top + (o.bottom - o.top - size.cy) / 2;
  } else {
    pos.x += MulDiv(t.x, bx, 4);
    pos.y += MulDiv(t.y, by, 8);
    if (!(style & (WS_CHILD | DS_ABSALIGN)) && owner) ClientToScreen(owner, &pos);
  }
  if (!(style & WS_CHILD)) {
    pos.x = std::max<LONG>(0, std::min<LONG>(pos.x, sw - size.cx));
    pos.y = std::max<LONG>(0, std::min<LONG>(pos.y, sh - size.cy));
  }

  LPCSTR cls = "#32770";
  if (t.cls_ordinal >= 0)
    cls = MAKEINTRESOURCEA(t.cls_ordinal);
  else if (!t.cls.empty())
    cls = t.cls.c_str();

  t_creating = info;
  HWND dlg = CreateWindowExA(ex, cls, t.caption.c_str(), style, pos.x, pos.y, size.cx, size.cy,
                             owner, menu, instance, nullptr);
  // A window class that does not end in DefDlgProcA never took the record over.
  if (dlg && !info_of(dlg)) {
    std::lock_guard<std::mutex> g(table_mutex());
    table()[dlg] = info;
  }
  t_creating.reset();
  if (!dlg) {
    if (font) DeleteObject(font);
    if (menu) DestroyMenu(menu);
    return nullptr;
  }
  SetWindowLongPtrA(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  if (font) SendMessageA(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  if (!IsWindow(dlg)) return nullptr;

  HWND default_button = nullptr;
  for (const ItemTemplate& it : t.items) {
    DWORD cs = it.style | WS_CHILD;
    DWORD cex = it.ex_style | WS_EX_NOPARENTNOTIFY;
    // The 3-D look: a bordered edit or list box gets the sunken client edge instead.
    if ((cs & WS_BORDER) &&
        (lstrcmpiA(it.cls.c_str(), "Edit") == 0 || lstrcmpiA(it.cls.c_str(), "ListBox") == 0)) {
      cs &= ~WS_BORDER;
      cex |= WS_EX_CLIENTEDGE;
    }
    OrdinalText ord(it.text_ordinal);
    LPCSTR text = it.text_ordinal >= 0 ? ord.bytes : it.text.c_str();
    HWND c = CreateWindowExA(cex, it.cls.c_str(), text, cs, MulDiv(it.x, bx, 4),
                             MulDiv(it.y, by, 8), MulDiv(it.cx, bx, 4), MulDiv(it.cy, by, 8), dlg,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(it.id)), instance,
                             const_cast<void*>(it.creation));
    if (!IsWindow(dlg)) return nullptr;
    if (!c) {
      if (t.style & DS_NOFAILCREATE) continue;
      DestroyWindow(dlg);
      return nullptr;
    }
    if (font) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    if (SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
      // The last default push button of a template wins, as on the platform.
      if (default_button) SendMessageA(default_button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
      default_button = c;
      info->def_id = static_cast<WORD>(it.id);
    }
  }
  info->shown_default = default_button;

  HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
  LRESULT want_focus = SendMessageA(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!IsWindow(dlg)) return nullptr;
  if (want_focus) {
    HWND f = GetNextDlgTabItem(dlg, nullptr, FALSE);
    if (f) {
      if (visible || modal)
        set_dialog_focus(dlg, f);
      else
        info->saved_focus = f;
    }
  }
  if ((visible || modal) && IsWindow(dlg) && !(GetWindowLongA(dlg, GWL_STYLE) & WS_VISIBLE) &&
      !info->ended)
    ShowWindow(dlg, SW_SHOWNORMAL);
  return IsWindow(dlg) ? dlg : nullptr;
}

}  // namespace w32::dialog

using namespace w32::dialog;

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA tmpl, HWND owner, DLGPROC proc,
                                LPARAM param) {
  return create_dialog(instance, tmpl, owner, proc, param, false);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  const DLGTEMPLATE* t = w32::dlg::find_template(instance, name);
  if (!t) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return create_dialog(instance, t, owner, proc, param, false);
}

BOOL MapDialogRect(HWND dlg, LPRECT r) {
  auto info = info_of(dlg);
  if (!info || !r) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The same conversion as for the controls, with the base units stored for this dialog: with a
  // base width of 6, a left of 40 becomes 60.
  r->left = MulDiv(r->left, info->base_x, 4);
  r->right = MulDiv(r->right, info->base_x, 4);
  r->top = MulDiv(r->top, info->base_y, 8);
  r->bottom = MulDiv(r->bottom, info->base_y, 8);
  return TRUE;
}

LONG GetDialogBaseUnits(void) {
  int x, y;
  // The null font selects the system font, so the result can differ from the units of a dialog
  // with its own font. The width goes into the low word, the height into the high word.
  base_units(nullptr, &x, &y);
  return MAKELONG(x, y);
}
