/*
 * Painting the rebar: the bar's and each band's background (a colour, or a bitmap tiled from
 * the band's corner, or from the bar's with RBBS_FIXEDBMP so it stays put when bands move),
 * the grippers, band titles and images, and the etched band borders. Children paint
 * themselves; a transparent toolbar asks for the background under it through WM_ERASEBKGND.
 */
#include "comctl/rebar.h"

namespace w32::comctl::rebar {

namespace {

// Lays copies of the bitmap on a grid anchored at `origin` and clips each copy to `area` by hand.
// The size check comes first because both dimensions are used as divisors and loop steps, so a
// zero would divide by zero or never advance.
void tile(HDC dc, HBITMAP bm, const RECT& area, POINT origin) {
  BITMAP info{};
  if (!GetObjectA(bm, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight == 0) return;
  int bw = info.bmWidth, bh = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bm);
  // The grid line at or before the area's left edge. Division truncates toward zero, so an area
  // left of the origin can land one cell too far right: with origin 10, left 3 and width 4, -7/4
  // gives -1 and x0 = 6, which the next line moves back to 2.
  int x0 = origin.x + ((area.left - origin.x) / bw) * bw;
  if (x0 > area.left) x0 -= bw;
  int y0 = origin.y + ((area.top - origin.y) / bh) * bh;
  if (y0 > area.top) y0 -= bh;
  for (int y = y0; y < area.bottom; y += bh)
    for (int x = x0; x < area.right; x += bw) {
      RECT cell{x, y, x + bw, y + bh}, part;
      if (!IntersectRect(&part, &cell, &area)) continue;
      // The source offset skips what was clipped from the cell: a cell starting at 16 with the
      // area starting at 20 copies from bitmap column 4.
      BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, mem,
             part.left - x, part.top - y, SRCCOPY);
    }
  // A bitmap can be in only one memory DC at a time, so it is taken out before the DC goes.
  SelectObject(mem, old);
  DeleteDC(mem);
}

void fill_color(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// The gripper is 3 pixels wide and 2 pixels inside the band, so a band 4 pixels high or less gets
// none.
void draw_gripper(HDC dc, const Band& b) {
  RECT g{b.rect.left + 2, b.rect.top + 2, b.rect.left + 5, b.rect.bottom - 2};
  if (g.bottom > g.top) DrawEdge(dc, &g, BDR_RAISEDINNER, BF_RECT);
}

}  // namespace

// Fills the whole bar first, then the bands over it, so gaps and bands without a colour of their
// own show the bar's background. A band's bitmap takes precedence over its colour.
void erase(State& s, HDC dc) {
  RECT client;
  GetClientRect(s.hwnd, &client);
  if (s.bk == CLR_DEFAULT)
    FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
  else
    fill_color(dc, client, s.bk);
  for (const Band& b : s.bands) {
    if (!visible(b)) continue;
    if (b.bitmap) {
      POINT origin = (b.style & RBBS_FIXEDBMP) ? POINT{0, 0} : POINT{b.rect.left, b.rect.top};
      tile(dc, b.bitmap, b.rect, origin);
    } else if (b.back != CLR_DEFAULT && b.back != CLR_NONE) {
      fill_color(dc, b.rect, b.back);
    }
  }
}

void paint(State& s, HDC dc) {
  bool borders = (style_of(s) & RBS_BANDBORDERS) != 0;
  HGDIOBJ old = SelectObject(dc, s.font);
  SetBkMode(dc, TRANSPARENT);
  RECT client;
  GetClientRect(s.hwnd, &client);
  // No row yet, so the first visible band is not taken for a continuation of a row and gets no
  // line on its left.
  int last_row = -1;
  for (const Band& b : s.bands) {
    if (!visible(b)) continue;
    // Only the first visible band of a row draws the line above it, across the whole bar; row 0
    // has nothing above to separate.
    if (borders && b.row != last_row && b.row > 0) {
      RECT line{client.left, b.rect.top - kBandGap, client.right, b.rect.top};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    }
    if (borders && b.row == last_row) {
      RECT line{b.rect.left - kBandGap, b.rect.top, b.rect.left, b.rect.bottom};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
    }
    last_row = b.row;
    int x = b.rect.left;
    if (shows_gripper(s, b)) {
      draw_gripper(dc, b);
      x += kGripperWidth;
    }
    int cx, cy;
    // The size query belongs in the condition because it fills `cx` and `cy`, which the centring
    // and the advance of `x` use.
    if (b.image >= 0 && s.images && ImageList_GetIconSize(s.images, &cx, &cy)) {
      ImageList_Draw(s.images, b.image, dc, x + 2,
                     b.rect.top + (b.rect.bottom - b.rect.top - cy) / 2, ILD_TRANSPARENT);
      x += cx + 4;
    }
    if (!b.text.empty() && !(b.style & RBBS_HIDETITLE)) {
      COLORREF fg = b.fore != CLR_DEFAULT ? b.fore
                    : s.fg != CLR_DEFAULT ? s.fg
                                          : GetSysColor(COLOR_BTNTEXT);
      SetTextColor(dc, fg);
      // The title gets the space between the gripper or image and the child window.
      RECT tr{x + 2, b.rect.top, b.child_rect.left, b.rect.bottom};
      DrawTextA(dc, b.text.c_str(), static_cast<int>(b.text.size()), &tr,
                DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    }
  }
  SelectObject(dc, old);
}

}  // namespace w32::comctl::rebar
