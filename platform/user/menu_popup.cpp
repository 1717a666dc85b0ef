/*
 * How menus look: the layout and painting of pop-up menu windows (class "#32768") and of the
 * menu bar in a window's frame, in the classic look (raised pop-up frame, highlighted item,
 * check marks, sub-menu arrows, accelerator texts after a tab, grey embossed disabled items).
 */
#include <algorithm>
#include <string>

#include "user/controls/control_support.h"
#include "user/internal.h"
#include "user/menu_internal.h"
#include "user/window_manager.h"
#include "w32/user.h"
#include "w32/user_draw.h"

namespace w32::menus {
namespace {

// Measures and draws menus, and supplies the window procedure of the pop-up class. Both kinds of
// menu follow the same path: take a snapshot of the items, compute one rectangle per item, then
// paint from the same snapshot so that indexes agree. layout_popup and layout_bar measure on a
// temporary memory DC, so they need no window and can be used for hit testing as well. A pop-up
// window keeps its menu handle and highlighted item in a PopupWindowState, while the bar takes its
// highlight from the items' MF_HILITE state.
constexpr int kFrame = 3;  // raised edge and one pixel of face
constexpr int kCheckColumn = 18;
constexpr int kArrowColumn = 16;
constexpr int kSeparatorHeight = 8;
constexpr int kAccelGap = 16;

struct Split {
  std::string label, accel;
};
// Cuts at the first tab: "&Close\tAlt+F4" gives the label "&Close" and the accelerator "Alt+F4".
// Without a tab the accelerator is empty.
Split split(const std::string& text) {
  size_t tab = text.find('\t');
  if (tab == std::string::npos) return {text, std::string()};
  return {text.substr(0, tab), text.substr(tab + 1)};
}

// The width is taken after strip_mnemonic, so that mnemonic markers do not count as visible
// characters.
int text_width(HDC dc, const std::string& s) {
  std::string shown = w32::controls::strip_mnemonic(s);
  SIZE sz{0, 0};
  GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &sz);
  return sz.cx;
}

int item_height(HDC dc) {
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  return std::max<int>(tm.tmHeight + 6, GetSystemMetrics(SM_CYMENU));
}

struct PopupWindowState {
  HMENU menu = nullptr;
  // Position of the highlighted item, or -1 for none.
  int hot = -1;
};

void draw_check(HDC dc, const RECT& column, bool radio, COLORREF ink) {
  int cx = column.left + (column.right - column.left) / 2,
      cy = column.top + (column.bottom - column.top) / 2;
  if (radio) {
    // Two overlapping bars, 4 by 6 and 6 by 4, make a 6-pixel dot with its corners cut off.
    w32::controls::fill_color(dc, RECT{cx - 2, cy - 3, cx + 2, cy + 3}, ink);
    w32::controls::fill_color(dc, RECT{cx - 3, cy - 2, cx + 3, cy + 2}, ink);
    return;
  }
  // The tick is seven columns, each 3 pixels high. The table gives how far each column is lowered,
  // so the stroke falls to the third column and then rises to the right.
  static const int kDrop[7] = {2, 3, 4, 3, 2, 1, 0};
  for (int i = 0; i < 7; ++i)
    w32::controls::fill_color(dc, RECT{cx - 3 + i, cy - 3 + kDrop[i], cx - 2 + i, cy + kDrop[i]},
                              ink);
}

void draw_submenu_arrow(HDC dc, const RECT& column, COLORREF ink) {
  int cx = column.left + (column.right - column.left) / 2,
      cy = column.top + (column.bottom - column.top) / 2;
  // Four columns of height 7, 5, 3 and 1 form a triangle pointing right.
  for (int i = 0; i < 4; ++i)
    w32::controls::fill_color(dc, RECT{cx - 2 + i, cy - 3 + i, cx - 1 + i, cy + 4 - i}, ink);
}

void paint_popup(HWND h, PopupWindowState* st) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  if (!dc) return;
  RECT c;
  GetClientRect(h, &c);
  w32::controls::fill_sys(dc, c, COLOR_MENU);
  RECT e = c;
  DrawEdge(dc, &e, EDGE_RAISED, BF_RECT);
  Menu m;
  // If the menu has been destroyed meanwhile, just the empty frame is drawn; EndPaint must still
  // run to match BeginPaint.
  if (st->menu && snapshot(st->menu, &m)) {
    w32::controls::FontScope fs(dc, menu_font());
    SetBkMode(dc, TRANSPARENT);
    PopupLayout l = layout_popup(m);
    for (size_t i = 0; i < m.items.size(); ++i) {
      const MenuItem& it = m.items[i];
      RECT r = l.items[i];
      if (it.separator()) {
        // In an 8-pixel row the dark line falls on pixel row 3 and the light one on row 4, which
        // looks like an engraved groove.
        int y = r.top + (r.bottom - r.top) / 2 - 1;
        w32::controls::fill_sys(dc, RECT{r.left + 1, y, r.right - 1, y + 1}, COLOR_3DSHADOW);
        w32::controls::fill_sys(dc, RECT{r.left + 1, y + 1, r.right - 1, y + 2}, COLOR_3DHILIGHT);
        continue;
      }
      bool hot = static_cast<int>(i) == st->hot;
      bool enabled = !it.disabled();
      if (hot) w32::controls::fill_sys(dc, r, COLOR_HIGHLIGHT);
      COLORREF ink = GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
      if (!enabled && hot) ink = GetSysColor(COLOR_GRAYTEXT);
      RECT check{r.left, r.top, r.left + kCheckColumn, r.bottom};
      if (it.state & MF_CHECKED)
        draw_check(dc, check, (it.type & MFT_RADIOCHECK) != 0,
                   enabled ? ink : GetSysColor(COLOR_GRAYTEXT));
      Split s = split(it.text);
      RECT tr{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
      // A disabled item is embossed except under the highlight, where it is drawn in plain grey
      // instead.
      bool emboss = !enabled && !hot;
      w32::controls::draw_label(dc, s.label, tr, DT_LEFT | DT_SINGLELINE | DT_VCENTER, !emboss,
                                ink);
      if (!s.accel.empty())
        w32::controls::draw_label(
            dc, s.accel, tr, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, !emboss, ink);
      if (it.submenu)
        draw_submenu_arrow(dc, RECT{r.right - kArrowColumn, r.top, r.right, r.bottom}, ink);
    }
  }
  EndPaint(h, &ps);
}

LRESULT CALLBACK popup_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* st = w32::controls::state_of<PopupWindowState>(h);
  switch (msg) {
    case WM_NCCREATE:
      // The state is attached before default handling; messages arriving earlier or after
      // WM_NCDESTROY may find none, hence the null checks below. The creator passes the menu
      // handle as the creation parameter.
      st = w32::controls::attach_state<PopupWindowState>(h);
      st->menu = static_cast<HMENU>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
      return DefWindowProcA(h, msg, wp, lp);
    case WM_NCDESTROY:
      w32::controls::detach_state<PopupWindowState>(h);
      return DefWindowProcA(h, msg, wp, lp);
    case WM_ERASEBKGND:
      // paint_popup fills the whole client area, so erasing first would just add flicker.
      return 1;
    case WM_PAINT:
      if (st) paint_popup(h, st);
      return 0;
    case WM_MOUSEACTIVATE:
      // Clicking the pop-up must not take activation away from the window that opened it.
      return MA_NOACTIVATE;
    case WM_USER:  // the tracker moves the highlight
      if (st && st->hot != static_cast<int>(wp)) {
        st->hot = static_cast<int>(wp);
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    // Reads back the highlighted position set through WM_USER.
    case WM_USER + 1:
      return st ? st->hot : -1;
  }
  return DefWindowProcA(h, msg, wp, lp);
}

}  // namespace

HFONT menu_font() {
  // Created once and shared by all layout and painting, so callers must not delete it.
  static HFONT f =
      CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
  return f;
}

PopupLayout layout_popup(const Menu& m) {
  PopupLayout l;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, menu_font());
  int ih = item_height(dc);
  int label_w = 0, accel_w = 0;
  for (const MenuItem& it : m.items) {
    if (it.separator()) continue;
    Split s = split(it.text);
    label_w = std::max(label_w, text_width(dc, s.label));
    if (!s.accel.empty()) accel_w = std::max(accel_w, text_width(dc, s.accel));
  }
  // The accelerator column and its gap are added just when some item has one: a label of 50 and an
  // accelerator of 40 give 18 + 50 + 16 + 40 + 16 = 140, and a window 146 wide with the frame.
  int inner = kCheckColumn + label_w + (accel_w ? kAccelGap + accel_w : 0) + kArrowColumn;
  inner = std::max(inner, 60);
  int y = kFrame;
  for (const MenuItem& it : m.items) {
    int h = it.separator() ? kSeparatorHeight : ih;
    // Separators get a rectangle too, so the index in items equals the item's position in the
    // menu.
    l.items.push_back(RECT{kFrame, y, kFrame + inner, y + h});
    y += h;
  }
  if (m.items.empty()) y += ih / 2;
  l.size = SIZE{inner + 2 * kFrame, y + kFrame};
  // The shared font is taken out of the DC before the DC is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  return l;
}

RECT bar_rect(HWND hwnd) {
  auto w = w32::user::find(hwnd);
  if (!w || !w->menu || w->parent) return RECT{};
  DWORD style = w->style, ex = w->ex_style;
  int frame = 0;
  if (style & WS_THICKFRAME)
    frame = GetSystemMetrics(SM_CXFRAME);
  else if ((style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME))
    frame = GetSystemMetrics(SM_CXDLGFRAME);
  else if (style & WS_BORDER)
    frame = GetSystemMetrics(SM_CXBORDER);
  int top = frame;
  // WS_CAPTION is made of two style bits, and WS_BORDER is one of them, so the full mask is
  // compared; a mere border must not add a caption height.
  if ((style & WS_CAPTION) == WS_CAPTION)
    top +=
        (ex & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
  int width = w->rect.right - w->rect.left;
  return RECT{frame, top, width - frame, top + GetSystemMetrics(SM_CYMENU)};
}

std::vector<RECT> layout_bar(const Menu& m, const RECT& bar) {
  std::vector<RECT> out;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, menu_font());
  int x = bar.left;
  size_t help_from = m.items.size();
  for (size_t i = 0; i < m.items.size(); ++i)
    if (m.items[i].type & MF_HELP) {
      help_from = i;
      break;
    }
  std::vector<int> widths;
  // Text gets 16 pixels of padding. A separator has width 0 but keeps its entry, so that indexes
  // match item positions.
  for (const MenuItem& it : m.items)
    widths.push_back(it.separator() ? 0 : text_width(dc, split(it.text).label) + 16);
  for (size_t i = 0; i < m.items.size(); ++i) {
    if (i == help_from) {
      // Items from the first MF_HELP one on sit at the right end of the bar.
      int rest = 0;
      for (size_t k = i; k < m.items.size(); ++k) rest += widths[k];
      // The larger value keeps right-aligned items from covering earlier ones. With the bar ending
      // at 296 and 40 pixels of such items, they start at 256, or at 270 if the earlier items
      // already reach there.
      x = std::max(x, static_cast<int>(bar.right) - rest);
    }
    out.push_back(RECT{x, bar.top, x + widths[i], bar.bottom - 1});
    x += widths[i];
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return out;
}

void paint_menu_bar(HWND hwnd) {
  auto w = w32::user::find(hwnd);
  if (!w || !w->menu || w->parent) return;
  RECT bar = bar_rect(hwnd);
  if (IsRectEmpty(&bar)) return;
  Menu m;
  if (!snapshot(w->menu, &m)) return;
  // The bar lies outside the client area, so it needs the window DC, whose origin matches
  // bar_rect's window coordinates.
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  w32::controls::fill_sys(dc, bar, COLOR_MENU);
  w32::controls::FontScope fs(dc, menu_font());
  SetBkMode(dc, TRANSPARENT);
  std::vector<RECT> rects = layout_bar(m, bar);
  for (size_t i = 0; i < m.items.size(); ++i) {
    const MenuItem& it = m.items[i];
    if (it.separator()) continue;
    RECT r = rects[i];
    // A highlighted item looks pressed: it gets a sunken edge and its text moves one pixel right
    // and down.
    bool open = (it.state & MF_HILITE) != 0;
    if (open) {
      RECT e = r;
      DrawEdge(dc, &e, BDR_SUNKENOUTER, BF_RECT);
    }
    RECT tr = r;
    if (open) OffsetRect(&tr, 1, 1);
    COLORREF ink = GetSysColor(COLOR_MENUTEXT);
    w32::controls::draw_label(dc, split(it.text).label, tr, DT_CENTER | DT_SINGLELINE | DT_VCENTER,
                              !it.disabled(), ink);
  }
  ReleaseDC(hwnd, dc);
}

void register_menu_class() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_SAVEBITS | CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = popup_proc;
  wc.cbWndExtra = w32::controls::kStateBytes;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = "#32768";
  w32::user::register_system_class(wc);
}

}  // namespace w32::menus
