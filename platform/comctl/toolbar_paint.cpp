/*
 * Painting the toolbar in the classic look: raised buttons, or flat ones that rise under the
 * mouse and sink when pressed or checked; images from the normal, hot or disabled list (a
 * disabled button without a disabled list shows its image embossed); drop-down arrows;
 * separators as etched lines. A transparent toolbar on a rebar shows the rebar's background.
 */
#include <algorithm>

#include "comctl/image_list.h"
#include "comctl/toolbar.h"
#include "w32/kernel.h"

namespace w32::comctl::toolbar {

namespace {

// Draws a toolbar into the device context it is given, in two steps: erase lays down the
// background, then paint adds the divider and hands the visible buttons to draw_button. That
// function turns a button's style and state bits into a few flags and paints in layers, from the
// checked face through frame, arrow and image to the text. Button rectangles and the hot index are
// read from the State and not changed here, so layout and mouse tracking must have set them before
// painting.
void fill(HDC dc, const RECT& r, int sys_color) {
  FillRect(dc, &r, GetSysColorBrush(sys_color));
}

// The line is a filled rectangle one pixel high. FillRect leaves out the right and bottom edges,
// so x1 itself is not painted.
void hline(HDC dc, int x0, int x1, int y, int sys_color) {
  RECT r{x0, y, x1, y + 1};
  fill(dc, r, sys_color);
}

void vline(HDC dc, int x, int y0, int y1, int sys_color) {
  RECT r{x, y0, x + 1, y1};
  fill(dc, r, sys_color);
}

// The rows shrink by one pixel at both ends: cx-2 to cx+2, then cx-1 to cx+1, then cx alone. The
// point (cx, cy) is the middle of the top row.
void arrow(HDC dc, int cx, int cy, int sys_color) {
  // A small downward triangle, 5 pixels wide.
  for (int row = 0; row < 3; ++row) hline(dc, cx - 2 + row, cx + 3 - row, cy + row, sys_color);
}

// For flat buttons sunken wins over raised, and with neither set no frame is drawn. Classic
// buttons ignore raised, as they stand up whenever they are not sunken.
void draw_frame(HDC dc, RECT r, bool flat, bool sunken, bool raised) {
  if (flat) {
    if (sunken)
      DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    else if (raised)
      DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    return;
  }
  DrawEdge(dc, &r, sunken ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT);
}

void draw_text(State& s, HDC dc, const Button& b, RECT r, bool enabled) {
  HGDIOBJ old = SelectObject(dc, s.font ? s.font : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  UINT fmt = DT_SINGLELINE | DT_CENTER | DT_VCENTER | ((b.style & BTNS_NOPREFIX) ? DT_NOPREFIX : 0);
  // Disabled text is drawn twice for an engraved look. The light copy, one pixel down and right,
  // must come first so that the grey copy lies on top of it.
  if (!enabled) {
    RECT lit = r;
    OffsetRect(&lit, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    DrawTextA(dc, b.text.c_str(), static_cast<int>(b.text.size()), &lit, fmt);
    SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
  } else {
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  }
  DrawTextA(dc, b.text.c_str(), static_cast<int>(b.text.size()), &r, fmt);
  SelectObject(dc, old);
}

void draw_button(State& s, HDC dc, int index) {
  const Button& b = s.buttons[static_cast<size_t>(index)];
  RECT r = b.rect;
  bool flat = (style_of(s) & TBSTYLE_FLAT) != 0;
  if (b.style & TBSTYLE_SEP) {
    if (flat) {
      // The two columns meet at the middle: a separator from 10 to 18 gives x = 13, so the shadow
      // is at 13 and the highlight at 14.
      int x = r.left + (r.right - r.left) / 2 - 1;
      vline(dc, x, r.top + 1, r.bottom - 1, COLOR_3DSHADOW);
      vline(dc, x + 1, r.top + 1, r.bottom - 1, COLOR_3DHILIGHT);
    }
    return;
  }
  bool enabled = (b.state & TBSTATE_ENABLED) != 0;
  bool pressed = (b.state & TBSTATE_PRESSED) != 0;
  bool checked = (b.state & TBSTATE_CHECKED) != 0;
  bool hot = enabled && index == s.hot && (flat || (style_of(s) & TBSTYLE_LIST));
  // A plain BTNS_DROPDOWN button gets no arrow unless the extended style asks for it.
  bool separate_arrow = (b.style & BTNS_DROPDOWN) && (s.ex_style & TBSTYLE_EX_DRAWDDARROWS) &&
                        !(b.style & BTNS_WHOLEDROPDOWN);
  RECT main = r;
  if (separate_arrow) main.right -= kDropArrowWidth;

  if (checked && !pressed) {
    // A checked button shows a lighter face under its image.
    RECT inner = main;
    InflateRect(&inner, -1, -1);
    // Filled before the frame is drawn, because the classic two-pixel edge overlaps this area,
    // which is inset by one.
    fill(dc, inner, COLOR_3DHILIGHT);
  }
  draw_frame(dc, main, flat, pressed || checked, hot);
  if (separate_arrow) {
    RECT ar{main.right, r.top, r.right, r.bottom};
    // The arrow part sinks when pressed but not when merely checked, unlike the main part.
    draw_frame(dc, ar, flat, pressed, hot);
    arrow(dc, ar.left + (ar.right - ar.left) / 2 + (pressed ? 1 : 0),
          ar.top + (ar.bottom - ar.top) / 2 - 1 + (pressed ? 1 : 0),
          enabled ? COLOR_BTNTEXT : COLOR_3DSHADOW);
  } else if (b.style & BTNS_WHOLEDROPDOWN) {
    // The arrow covers right-9 to right-5, so the 10 pixels taken off below keep the image and
    // text clear of it. The frame already went round the full width.
    arrow(dc, main.right - 7, main.top + (main.bottom - main.top) / 2 - 1,
          enabled ? COLOR_BTNTEXT : COLOR_3DSHADOW);
    main.right -= 10;
  }

  int shift = pressed ? 1 : 0;
  int text_h = 0;
  if (!b.text.empty()) {
    TEXTMETRICA tm{};
    HDC mdc = dc;
    HGDIOBJ old = SelectObject(mdc, s.font ? s.font : GetStockObject(DEFAULT_GUI_FONT));
    GetTextMetricsA(mdc, &tm);
    SelectObject(mdc, old);
    text_h = tm.tmHeight;
  }
  bool has_image = s.images && b.image >= 0 && b.image < ImageList_GetImageCount(s.images);
  if (has_image) {
    int x = main.left + (main.right - main.left - s.bitmap_cx) / 2 + shift;
    // In a button 36 high with a 16-pixel image and 13-pixel text, y is (36 - 16 - 14) / 2 = 3, so
    // the image fills rows 3 to 18 and the text rectangle below starts at 19.
    int y =
        main.top + (main.bottom - main.top - s.bitmap_cy - (text_h ? text_h + 1 : 0)) / 2 + shift;
    bool drawn = false;
    // The drawn flag lets a failed special drawing fall back to the normal image.
    if (!enabled) {
      if (s.disabled_images)
        drawn = ImageList_Draw(s.disabled_images, b.image, dc, x, y, ILD_TRANSPARENT) != FALSE;
      if (!drawn) drawn = draw_image_disabled(s.images, b.image, dc, x, y);
    } else if (hot && s.hot_images) {
      drawn = ImageList_Draw(s.hot_images, b.image, dc, x, y, ILD_TRANSPARENT) != FALSE;
    }
    if (!drawn) ImageList_Draw(s.images, b.image, dc, x, y, ILD_TRANSPARENT);
  }
  if (!b.text.empty()) {
    RECT tr = main;
    if (has_image) tr.top = main.top + (main.bottom - main.top + s.bitmap_cy - text_h) / 2;
    OffsetRect(&tr, shift, shift);
    draw_text(s, dc, b, tr, enabled);
  }
}

}  // namespace

void erase(State& s, HDC dc) {
  RECT client;
  GetClientRect(s.hwnd, &client);
  HWND parent = GetParent(s.hwnd);
  char cls[64] = {};
  if (parent) GetClassNameA(parent, cls, sizeof cls);
  // Without a parent, cls stays empty and cannot match the rebar's class name.
  bool see_through = (style_of(s) & TBSTYLE_TRANSPARENT) && lstrcmpiA(cls, REBARCLASSNAMEA) == 0;
  if (see_through) {
    // The rebar paints its band's background into our DC, shifted to its own coordinates.
    POINT o{0, 0};
    MapWindowPoints(s.hwnd, parent, &o, 1);
    POINT old;
    // If the toolbar sits at (9, 2) in the rebar, an origin of (-9, -2) puts the rebar's point (9,
    // 2) at our (0, 0). The old origin must be back before the fallback fill.
    SetViewportOrgEx(dc, -o.x, -o.y, &old);
    LRESULT done = SendMessageA(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
    if (done) return;
  }
  fill(dc, client, COLOR_3DFACE);
}

void paint(State& s, HDC dc, const RECT&) {
  RECT client;
  GetClientRect(s.hwnd, &client);
  if (!(style_of(s) & CCS_NODIVIDER)) {
    hline(dc, client.left, client.right, 0, COLOR_3DSHADOW);
    hline(dc, client.left, client.right, 1, COLOR_3DHILIGHT);
  }
  for (size_t i = 0; i < s.buttons.size(); ++i) {
    const Button& b = s.buttons[i];
    // Every button, not only those in the update area: the erase before painting covers the
    // whole client area.
    if (b.state & TBSTATE_HIDDEN) continue;
    draw_button(s, dc, static_cast<int>(i));
  }
}

}  // namespace w32::comctl::toolbar
