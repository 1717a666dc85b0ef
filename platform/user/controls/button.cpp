/*
 * The "Button" class: push buttons (plain and default), check boxes (two- and three-state,
 * automatic or not), radio buttons (automatic or not), group boxes and owner-drawn buttons.
 *
 * A click is a press and a release inside the button, by mouse or by the space bar; only then
 * does an automatic button change its state and does the parent hear BN_CLICKED. A checked
 * radio button carries WS_TABSTOP and an unchecked one does not, so Tab lands on the checked
 * button of a group, as on the platform.
 */
#include <algorithm>
#include <string>

#include "user/controls/control_classes.h"
#include "user/controls/control_support.h"
#include "w32/user.h"
#include "w32/user_draw.h"

namespace w32::controls {
namespace {

// What one button remembers between messages. button_proc attaches it at WM_NCCREATE and detaches
// it at WM_NCDESTROY; the kind of button isn't kept here but read from the window style each time,
// since BM_SETSTYLE can change it.
struct ButtonState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;  // drawn pressed
  bool focused = false;
  bool mouse_down = false;  // a mouse press is being tracked
  // Set from the first space key-down to its key-up, so that auto-repeat doesn't press the button
  // again.
  bool space_down = false;
  // The font and the image belong to whoever set them; nothing here deletes them.
  HFONT font = nullptr;
  HANDLE image = nullptr;
  UINT image_type = IMAGE_BITMAP;
};

DWORD style_of(HWND h) {
  return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE));
}
// The button types are numbers within the masked bits, not separate flags, so they must be
// compared as a whole.
DWORD type_of(HWND h) {
  return style_of(h) & BS_TYPEMASK;
}

bool is_check(DWORD t) {
  return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}
bool is_radio(DWORD t) {
  return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}
bool is_push(DWORD t) {
  return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_PUSHBOX || t == BS_USERBUTTON;
}

// The buffer has one byte more than the text for the terminator GetWindowTextA writes; the final
// resize drops it again.
std::string text_of(HWND h) {
  int n = GetWindowTextLengthA(h);
  std::string s(static_cast<size_t>(n) + 1, '\0');
  GetWindowTextA(h, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return s;
}

// Normalises the requested state to what the type can show: 2 becomes BST_CHECKED on a two-state
// box, and 7 becomes BST_INDETERMINATE on a three-state one. Buttons that are neither check boxes
// nor radio buttons ignore the call.
void set_check(HWND h, ButtonState* s, UINT check) {
  DWORD t = type_of(h);
  if (!is_check(t) && !is_radio(t)) return;
  if (is_radio(t) || t == BS_CHECKBOX || t == BS_AUTOCHECKBOX)
    check = check ? BST_CHECKED : BST_UNCHECKED;
  if (check > BST_INDETERMINATE) check = BST_INDETERMINATE;
  // Done before the comparison below, so WS_TABSTOP is brought into line even when the check
  // itself doesn't change.
  if (is_radio(t)) {
    DWORD st = style_of(h);
    DWORD next = check ? (st | WS_TABSTOP) : (st & ~WS_TABSTOP);
    if (next != st) SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(next));
  }
  if (s->check != check) {
    s->check = check;
    InvalidateRect(h, nullptr, FALSE);
  }
}

// The other automatic radio buttons of the group lose their check.
void uncheck_group(HWND h) {
  HWND parent = GetParent(h);
  if (!parent) return;
  HWND start = GetNextDlgGroupItem(parent, h, FALSE);
  // The group is a ring that begins after h and normally ends on reaching h again. If the ring
  // leaves h out, the comparison with start ends the walk after one round.
  for (HWND k = start; k && k != h;) {
    // The low style bits of another control class may happen to equal BS_AUTORADIOBUTTON, so the
    // window is also asked whether it is a radio button. Clearing the check by message also takes
    // away its WS_TABSTOP.
    if ((style_of(k) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
        (SendMessageA(k, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
      SendMessageA(k, BM_SETCHECK, BST_UNCHECKED, 0);
    HWND next = GetNextDlgGroupItem(parent, k, FALSE);
    if (next == start) break;
    k = next;
  }
}

// Completes a click. The state changes first, so a parent that asks for BM_GETCHECK while handling
// BN_CLICKED gets the new value. The types that aren't automatic keep their state and leave the
// change to the parent. The parent may destroy the button in its handler, so s isn't touched after
// the notification.
void click(HWND h, ButtonState* s) {
  switch (type_of(h)) {
    case BS_AUTOCHECKBOX:
      set_check(h, s, s->check ? BST_UNCHECKED : BST_CHECKED);
      break;
    case BS_AUTO3STATE:
      // Cycles 0, 1, 2 and back to 0: unchecked, checked, indeterminate.
      set_check(h, s, (s->check + 1) % 3);
      break;
    case BS_AUTORADIOBUTTON:
      set_check(h, s, BST_CHECKED);
      uncheck_group(h);
      break;
  }
  notify_parent(h, BN_CLICKED);
}

// Centres an icon or a bitmap in the area: a bitmap 16 wide in an area 75 wide starts (75 - 16) /
// 2 = 29 from its left. Icons are drawn at the system icon size, bitmaps at their own.
void draw_image(HDC dc, const RECT& area, HANDLE image, UINT type, bool pushed) {
  int ox = pushed ? 1 : 0;
  if (type == IMAGE_ICON) {
    int w = GetSystemMetrics(SM_CXICON), ht = GetSystemMetrics(SM_CYICON);
    DrawIconEx(dc, area.left + (area.right - area.left - w) / 2 + ox,
               area.top + (area.bottom - area.top - ht) / 2 + ox, static_cast<HICON>(image), w, ht,
               0, nullptr, DI_NORMAL);
    return;
  }
  BITMAP bm{};
  if (!GetObjectA(image, sizeof bm, &bm)) return;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, image);
  BitBlt(dc, area.left + (area.right - area.left - bm.bmWidth) / 2 + ox,
         area.top + (area.bottom - area.top - bm.bmHeight) / 2 + ox, bm.bmWidth, bm.bmHeight, mem,
         0, 0, SRCCOPY);
  // The bitmap has to leave the memory DC before the DC is deleted; it belongs to the caller and
  // must stay usable in other DCs.
  SelectObject(mem, old);
  DeleteDC(mem);
}

UINT text_format(DWORD style, UINT horizontal_default) {
  UINT f = 0;
  // BS_CENTER is BS_LEFT and BS_RIGHT together, so the two bits are compared as one value. With
  // neither set, the caller's default applies: centred for push buttons, left for check boxes and
  // radio buttons.
  switch (style & BS_CENTER) {
    case BS_LEFT:
      f |= DT_LEFT;
      break;
    case BS_RIGHT:
      f |= DT_RIGHT;
      break;
    case BS_CENTER:
      f |= DT_CENTER;
      break;
    default:
      f |= horizontal_default;
  }
  // DrawText honours the vertical flags only for a single line, so multi-line text gets none and
  // vertical_place moves its rectangle instead.
  if (style & BS_MULTILINE) {
    f |= DT_WORDBREAK;
  } else {
    f |= DT_SINGLELINE;
    switch (style & BS_VCENTER) {
      case BS_TOP:
        f |= DT_TOP;
        break;
      case BS_BOTTOM:
        f |= DT_BOTTOM;
        break;
      default:
        f |= DT_VCENTER;
    }
  }
  return f;
}

// Multi-line labels are centred vertically by measuring them first.
RECT vertical_place(HDC dc, const std::string& text, RECT r, UINT fmt) {
  // A single line is placed by DrawText itself through its vertical flag.
  if (fmt & DT_SINGLELINE) return r;
  RECT calc = r;
  std::string shown = strip_mnemonic(text);
  DrawTextA(dc, shown.c_str(), -1, &calc,
            (fmt & ~(DT_CENTER | DT_RIGHT)) | DT_CALCRECT | DT_NOPREFIX);
  int h = calc.bottom - calc.top;
  // Text 26 high in an area 40 high moves down by 7. Text taller than the area keeps the top, so
  // its first line stays visible.
  if (h < r.bottom - r.top) r.top += (r.bottom - r.top - h) / 2;
  return r;
}

void paint_push(HWND h, HDC dc, ButtonState* s, const RECT& client) {
  DWORD st = style_of(h);
  parent_brush(h, dc, WM_CTLCOLORBTN);
  bool enabled = IsWindowEnabled(h);
  bool is_default = (st & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  RECT inner = draw_button_face(dc, client, s->pushed, is_default);
  RECT content = inner;
  // The content moves with the pressed face, while the focus rectangle below is taken from inner
  // and stays where it is.
  if (s->pushed) OffsetRect(&content, 1, 1);
  // An image shows only when the style asks for one as well; otherwise the text is drawn. The last
  // argument is false because content has already been shifted, and true would shift it twice.
  if (s->image && (st & (BS_BITMAP | BS_ICON))) {
    draw_image(dc, content, s->image, s->image_type, false);
  } else {
    FontScope fs(dc, s->font);
    UINT fmt = text_format(st, DT_CENTER);
    std::string text = text_of(h);
    RECT tr = vertical_place(dc, text, content, fmt);
    draw_label(dc, text, tr, fmt, enabled, GetSysColor(COLOR_BTNTEXT));
  }
  if (s->focused) {
    RECT f = inner;
    InflateRect(&f, -1, -1);
    draw_focus(dc, f);
  }
}

void paint_check_or_radio(HWND h, HDC dc, ButtonState* s, const RECT& client) {
  DWORD st = style_of(h);
  bool radio = is_radio(st & BS_TYPEMASK);
  HBRUSH bg = parent_brush(h, dc, WM_CTLCOLORSTATIC);
  // Read straight after parent_brush, since the parent may choose the text colour on this DC while
  // it answers the colour message.
  COLORREF ink = GetTextColor(dc);
  FillRect(dc, &client, bg);
  bool enabled = IsWindowEnabled(h);
  int glyph = radio ? 12 : 13;
  bool left_text = (st & BS_LEFTTEXT) != 0;
  int gx = left_text ? client.right - glyph : client.left;
  // Centres the glyph unless BS_TOP or BS_BOTTOM alone is set: a 13 pixel box in a client area 20
  // high starts at 3.
  int gy = client.top + (client.bottom - client.top - glyph) / 2;
  if ((st & BS_VCENTER) == BS_TOP) gy = client.top;
  if ((st & BS_VCENTER) == BS_BOTTOM) gy = client.bottom - glyph;
  if (radio)
    draw_radio_button(dc, gx, gy, s->check == BST_CHECKED, s->pushed, enabled);
  else
    draw_check_box(dc, gx, gy, s->check, s->pushed, enabled);
  RECT tr = client;
  // Keeps 4 pixels between glyph and text. In a client area 100 wide, a check box's text starts at
  // 17; with BS_LEFTTEXT the box starts at 87 and the text ends at 83.
  if (left_text)
    tr.right -= glyph + 4;
  else
    tr.left += glyph + 4;
  FontScope fs(dc, s->font);
  UINT fmt = text_format(st, DT_LEFT);
  std::string text = text_of(h);
  tr = vertical_place(dc, text, tr, fmt);
  draw_label(dc, text, tr, fmt, enabled, ink);
  // The focus rectangle surrounds the text and not the whole control, so the text is measured
  // again; without text there is none.
  if (s->focused && !text.empty()) {
    RECT calc = tr;
    std::string shown = strip_mnemonic(text);
    DrawTextA(dc, shown.c_str(), -1, &calc,
              (fmt & ~(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT | DT_NOPREFIX);
    int th = calc.bottom - calc.top, tw = calc.right - calc.left;
    RECT f{tr.left - 1, tr.top - 1, tr.left + tw + 1, tr.top + th + 1};
    // A single line still has the full height of tr, so the centred position is worked out here.
    // With tr 20 high and text 13 high, the text starts at 3 and the rectangle runs from 2 to 17.
    if (fmt & DT_SINGLELINE) {
      int top = (fmt & DT_VCENTER) ? tr.top + (tr.bottom - tr.top - th) / 2 : tr.top;
      f.top = top - 1;
      f.bottom = top + th + 1;
    }
    f.right = std::min(f.right, client.right);
    draw_focus(dc, f);
  }
}

void paint_group(HWND h, HDC dc, ButtonState* s, const RECT& client) {
  HBRUSH bg = parent_brush(h, dc, WM_CTLCOLORSTATIC);
  COLORREF ink = GetTextColor(dc);
  // The font must be selected before the metrics are read, because the caption height decides
  // where the frame line lies.
  FontScope fs(dc, s->font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  // Inside and around the frame the dialog shows through.
  make_see_through(h, client);
  RECT frame = client;
  // Lowers the upper line to the middle of the caption: 8 pixels for a font 16 high.
  frame.top += tm.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  std::string text = text_of(h);
  if (!text.empty()) {
    std::string shown = strip_mnemonic(text);
    SIZE sz{0, 0};
    GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &sz);
    DWORD st = style_of(h);
    int x = client.left + 8;
    if ((st & BS_CENTER) == BS_CENTER)
      x = client.left + (client.right - client.left - sz.cx) / 2;
    else if ((st & BS_CENTER) == BS_RIGHT)
      x = client.right - 8 - sz.cx;
    // The strip cleared behind the caption is 2 pixels wider on each side, which leaves a gap in
    // the frame line. For a centred caption 60 wide in a box 200 wide, x is 70 and the strip runs
    // from 68 to 132.
    RECT tr{x - 2, client.top, std::min<LONG>(client.right, x + sz.cx + 2),
            client.top + tm.tmHeight};
    FillRect(dc, &tr, bg);
    tr.left += 2;
    draw_label(dc, text, tr, DT_LEFT | DT_SINGLELINE | DT_TOP, IsWindowEnabled(h), ink);
  }
}

// Leaves all the drawing to the parent. The structure is a local, which works because SendMessageA
// returns only after the parent has handled it; the parent must not keep the pointer.
void paint_owner(HWND h, HDC dc, ButtonState* s, const RECT& client, UINT action) {
  DRAWITEMSTRUCT di{};
  di.CtlType = ODT_BUTTON;
  di.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
  di.itemAction = action;
  di.itemState = (s->pushed ? ODS_SELECTED : 0) | (s->focused ? ODS_FOCUS : 0) |
                 (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
  di.hwndItem = h;
  di.hDC = dc;
  di.rcItem = client;
  HWND parent = GetParent(h);
  if (parent) SendMessageA(parent, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
}

void paint(HWND h, ButtonState* s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  if (!dc) return;
  RECT client;
  GetClientRect(h, &client);
  DWORD t = type_of(h);
  if (t == BS_GROUPBOX)
    paint_group(h, dc, s, client);
  else if (t == BS_OWNERDRAW)
    paint_owner(h, dc, s, client, ODA_DRAWENTIRE);
  else if (is_check(t) || is_radio(t))
    paint_check_or_radio(h, dc, s, client);
  else
    paint_push(h, dc, s, client);
  EndPaint(h, &ps);
}

// The single place where the pressed look changes. The early return keeps mouse moves that change
// nothing from repainting and from repeating BN_HILITE or BN_UNHILITE.
void set_pushed(HWND h, ButtonState* s, bool pushed) {
  if (s->pushed == pushed) return;
  s->pushed = pushed;
  InvalidateRect(h, nullptr, FALSE);
  if (style_of(h) & BS_NOTIFY) notify_parent(h, pushed ? BN_HILITE : BN_UNHILITE);
}

LRESULT CALLBACK button_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* s = state_of<ButtonState>(h);
  // Messages can arrive before WM_NCCREATE and after WM_NCDESTROY, when there is no state to work
  // on.
  if (!s && msg != WM_NCCREATE) return DefWindowProcA(h, msg, wp, lp);
  switch (msg) {
    case WM_NCCREATE:
      s = attach_state<ButtonState>(h);
      return DefWindowProcA(h, msg, wp, lp);
    case WM_NCDESTROY:
      detach_state<ButtonState>(h);
      return DefWindowProcA(h, msg, wp, lp);
    // Reports the background as erased, so there is no separate erase to flicker before WM_PAINT.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint(h, s);
      return 0;
    case WM_NCHITTEST:
      // Lets the mouse reach the controls that lie within the group box.
      if (type_of(h) == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProcA(h, msg, wp, lp);
    // The answers tell the dialog code how to treat the button: which one is the default, which
    // may become it, and which are radio buttons.
    case WM_GETDLGCODE: {
      DWORD t = type_of(h);
      if (t == BS_GROUPBOX) return DLGC_STATIC;
      if (is_radio(t)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (t == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (is_push(t)) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return DLGC_BUTTON;
    }
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(h, msg, wp, lp);
      InvalidateRect(h, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE:
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    // With CS_DBLCLKS the second press of a quick pair arrives as this message instead of
    // WM_LBUTTONDOWN. Falling through treats it as a press, so two quick clicks toggle a check box
    // twice.
    case WM_LBUTTONDBLCLK: {
      DWORD t = type_of(h);
      if (t == BS_GROUPBOX) return 0;
      if (is_radio(t) || t == BS_OWNERDRAW || (style_of(h) & BS_NOTIFY)) {
        notify_parent(h, BN_DOUBLECLICKED);
        if (!IsWindow(h)) return 0;
      }
      [[fallthrough]];
    }
    case WM_LBUTTONDOWN:
      if (type_of(h) == BS_GROUPBOX) return 0;
      if (GetFocus() != h) SetFocus(h);
      // Moving the focus runs handlers that may destroy the button, so the window is checked and
      // the state fetched afresh before use.
      if (!IsWindow(h) || !(s = state_of<ButtonState>(h))) return 0;
      // With the capture, moves and the release still arrive when the pointer is outside the
      // button.
      SetCapture(h);
      s->mouse_down = true;
      set_pushed(h, s, true);
      return 0;
    case WM_MOUSEMOVE:
      if (s->mouse_down && GetCapture() == h) {
        RECT c;
        GetClientRect(h, &c);
        // Dragging out of the button releases its look and dragging back presses it again. The
        // coordinates are signed, so a pointer to the left or above counts as outside.
        set_pushed(h, s, PtInRect(&c, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}) != FALSE);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!s->mouse_down) return 0;
      RECT c;
      GetClientRect(h, &c);
      bool inside = PtInRect(&c, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}) != FALSE;
      // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise be taken for a
      // cancelled press.
      s->mouse_down = false;
      set_pushed(h, s, false);
      if (GetCapture() == h) ReleaseCapture();
      if (inside && IsWindow(h)) click(h, s);
      return 0;
    }
    // Losing the capture in the middle of a press cancels it: the button comes up and no click is
    // reported.
    case WM_CAPTURECHANGED:
      if (s->mouse_down) {
        s->mouse_down = false;
        set_pushed(h, s, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_SPACE && !s->space_down && type_of(h) != BS_GROUPBOX) {
        s->space_down = true;
        set_pushed(h, s, true);
      }
      return 0;
    case WM_KEYUP:
      if (wp == VK_SPACE && s->space_down) {
        s->space_down = false;
        set_pushed(h, s, false);
        click(h, s);
      }
      return 0;
    case WM_CHAR:
      return 0;
    case WM_SETFOCUS:
      s->focused = true;
      InvalidateRect(h, nullptr, FALSE);
      control_got_focus(h);
      if (IsWindow(h) && (style_of(h) & BS_NOTIFY)) notify_parent(h, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focused = false;
      // Losing the focus while the space bar is down abandons the press, so the later key-up
      // doesn't click.
      if (s->space_down) {
        s->space_down = false;
        set_pushed(h, s, false);
      }
      // The WM_CAPTURECHANGED this causes clears mouse_down and the pressed look.
      if (s->mouse_down && GetCapture() == h) ReleaseCapture();
      InvalidateRect(h, nullptr, FALSE);
      if (style_of(h) & BS_NOTIFY) notify_parent(h, BN_KILLFOCUS);
      return 0;
    case BM_GETCHECK:
      return s->check;
    case BM_SETCHECK:
      set_check(h, s, static_cast<UINT>(wp));
      return 0;
    case BM_GETSTATE:
      // The check value takes the two low bits and the flags lie above them: checked (1) with
      // focus (8) gives 9.
      return s->check | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      set_pushed(h, s, wp != 0);
      return 0;
    case BM_SETSTYLE: {
      // Only the type bits come from wParam; flags such as BS_NOTIFY or BS_MULTILINE keep their
      // values.
      DWORD st = (style_of(h) & ~BS_TYPEMASK) | (static_cast<DWORD>(wp) & BS_TYPEMASK);
      SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(st));
      if (lp) InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      // Sent messages reach a disabled window too, so that case has to be refused here.
      if (!IsWindowEnabled(h) || type_of(h) == BS_GROUPBOX) return 0;
      // Goes through the ordinary press and release, so focus, notifications and automatic state
      // behave as for a mouse click. The point is (0, 0), the first pixel of the client area.
      SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      if (IsWindow(h)) SendMessageA(h, WM_LBUTTONUP, 0, 0);
      return 0;
    case BM_GETIMAGE:
      return reinterpret_cast<LRESULT>(s->image);
    case BM_SETIMAGE: {
      HANDLE old = s->image;
      s->image = reinterpret_cast<HANDLE>(lp);
      s->image_type = static_cast<UINT>(wp);
      InvalidateRect(h, nullptr, TRUE);
      // The old image goes back to the caller, who remains responsible for freeing it.
      return reinterpret_cast<LRESULT>(old);
    }
  }
  return DefWindowProcA(h, msg, wp, lp);
}

}  // namespace

void register_button_class() {
  register_control_class(WC_BUTTONA, button_proc, CS_DBLCLKS | CS_PARENTDC);
}

}  // namespace w32::controls
