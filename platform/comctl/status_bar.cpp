/*
 * The status bar control. Parts are given by their right edges in client coordinates (-1:
 * to the end of the bar); each part shows a text in a sunken box (or raised, or borderless),
 * left-aligned, with a tab before the text centring it and two tabs right-aligning it. The
 * bar keeps itself at the bottom of its parent, as wide as the parent, unless told not to.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "comctl/status_bar.h"
#include "user/internal.h"
#include "w32/commctrl.h"

namespace w32::comctl::status_bar {

namespace {

// SB_GETBORDERS reports the first three values to the caller. kGap separates a part's left edge
// from the previous part's right edge, and kGripSize is the side of the square in the bottom right
// corner that WM_NCHITTEST answers for.
constexpr int kBorderX = 0, kBorderY = 2, kGap = 2, kGripSize = 13;

// The text and owner_data are alternatives chosen by SBT_OWNERDRAW in type. SB_SETTEXTA writes
// only the one that applies and leaves the other as it was.
struct Part {
  int right = -1;
  std::string text;
  UINT type = 0;  // SBT_* bits
  LPARAM owner_data = 0;
};

// Created in WM_NCCREATE and deleted in WM_NCDESTROY. The parts vector is never empty: it starts
// with one part and SB_SETPARTS refuses a count of zero, so the window text can use parts[0]
// without a check.
struct State {
  HWND hwnd = nullptr;
  std::vector<Part> parts{Part{}};
  bool simple = false;
  // Kept apart from the parts, so switching simple mode on and off loses none of their texts.
  Part simple_part;
  int min_height = 0;
  HFONT font = nullptr;
  COLORREF bk = CLR_DEFAULT;
};

// Null before WM_NCCREATE has stored the pointer and after WM_NCDESTROY has cleared it;
// status_proc leaves such messages to the default procedure.
State* state(HWND h) {
  return reinterpret_cast<State*>(GetWindowLongPtrA(h, 0));
}
DWORD style_of(HWND h) {
  return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE));
}

// A maximized top-level window cannot be sized by its corner, so the grip is then neither drawn
// nor hit.
bool has_grip(const State& s) {
  if (!(style_of(s.hwnd) & SBARS_SIZEGRIP)) return false;
  HWND top = GetAncestor(s.hwnd, GA_ROOT);
  return !(top && IsZoomed(top));
}

// Measures with the bar's own font. The old font goes back before the DC is released, so that the
// DC does not keep a font its owner may delete.
int text_height(const State& s) {
  HDC dc = GetDC(s.hwnd);
  HGDIOBJ old = SelectObject(dc, s.font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(s.hwnd, dc);
  return tm.tmHeight;
}

// The minimum is a floor, not a fixed height: a 13-pixel font needs 13 + 4 + 4 = 21, so a minimum
// of 10 changes nothing and one of 30 gives 30. A new minimum or font counts from the next
// auto_position.
int bar_height(const State& s) {
  return std::max(s.min_height, text_height(s) + 2 * kBorderY + 4);
}

// Outside simple mode i must be a valid index. In a bar 300 wide, the edges 100, 200 and -1 give 0
// to 100, 102 to 200 and 202 to 300. In simple mode the index is ignored and the one part takes
// the whole width.
RECT part_rect(const State& s, size_t i) {
  RECT c;
  GetClientRect(s.hwnd, &c);
  int end = c.right;
  RECT r{c.left + kBorderX, c.top + kBorderY, end, c.bottom};
  if (s.simple) return r;
  if (i > 0) {
    int prev = s.parts[i - 1].right;
    r.left = prev < 0 ? end : prev + kGap;
  }
  r.right = s.parts[i].right < 0 ? end : std::min<int>(s.parts[i].right, end);
  // A part that begins past the bar's end, or follows one that runs to the end, becomes empty
  // instead of inverted.
  if (r.right < r.left) r.right = r.left;
  return r;
}

// The position is worked out in the parent's client coordinates, hence the conversion from the
// window's screen rectangle. CCS_NORESIZE turns all of it off, while CCS_NOPARENTALIGN only keeps
// the current y; width and height are still set. In a parent 300 high, a bar of 21 goes to y =
// 279.
void auto_position(State& s) {
  DWORD style = style_of(s.hwnd);
  if (style & CCS_NORESIZE) return;
  HWND parent = GetParent(s.hwnd);
  if (!parent) return;
  RECT pc;
  GetClientRect(parent, &pc);
  int h = bar_height(s);
  RECT wr;
  GetWindowRect(s.hwnd, &wr);
  POINT at{wr.left, wr.top};
  ScreenToClient(parent, &at);
  // The low two style bits: top, keep the height position, or bottom (a status bar's default).
  int y = at.y;
  if (!(style & CCS_NOPARENTALIGN)) {
    DWORD align = style & 3;
    if (align == CCS_TOP)
      y = 0;
    else if (align != CCS_NOMOVEY)
      y = pc.bottom - h;
  }
  SetWindowPos(s.hwnd, nullptr, 0, y, pc.right - pc.left, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Here r is a copy that BF_ADJUST shrinks to the inside of the border, so both the owner and the
// text get the inner rectangle.
void draw_part(const State& s, HDC dc, const Part& p, RECT r) {
  if (!(p.type & SBT_NOBORDERS))
    DrawEdge(dc, &r, (p.type & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER,
             BF_RECT | BF_ADJUST);
  if (p.type & SBT_OWNERDRAW) {
    DRAWITEMSTRUCT di{};
    di.CtlType = 0;
    di.CtlID = static_cast<UINT>(GetDlgCtrlID(s.hwnd));
    // The index comes from the address of p, so p must refer to the element inside s.parts or to
    // s.simple_part itself, never to a copy. Simple mode yields 0.
    di.itemID = static_cast<UINT>(&p - (s.simple ? &s.simple_part : s.parts.data()));
    di.hwndItem = s.hwnd;
    di.hDC = dc;
    di.rcItem = r;
    di.itemData = static_cast<ULONG_PTR>(p.owner_data);
    SendMessageA(GetParent(s.hwnd), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    return;
  }
  RECT tr{r.left + 2, r.top, r.right - 2, r.bottom};
  // Tabs split the text into a left, a centred and a right-aligned piece.
  std::string pieces[3];
  int k = 0;
  for (char c : p.text) {
    // "a\tb\tc" gives a left, b centred and c right; "\t\tx" gives only a right-aligned x. From
    // the third tab on, tabs stay in the last piece, which keeps k within the array.
    if (c == '\t' && !(p.type & SBT_NOTABPARSING) && k < 2)
      ++k;
    else
      pieces[k] += c;
  }
  const UINT align[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  for (int i = 0; i < 3; ++i)
    if (!pieces[i].empty())
      DrawTextA(dc, pieces[i].c_str(), static_cast<int>(pieces[i].size()), &tr,
                align[i] | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void draw_grip(HDC dc, const RECT& c) {
  // Three diagonal ridges in the corner.
  for (int k = 0; k < 3; ++k) {
    // The ridges are 3, 7 and 11 pixels long, which keeps them inside the corner that answers as
    // the grip.
    int off = 3 + k * 4;
    for (int d = 0; d < 2; ++d) {
      int color = d == 0 ? COLOR_3DHILIGHT : COLOR_3DSHADOW;
      for (int t = 0; t < off; ++t) {
        // Each step is one pixel, going up and right from the bottom edge. With off 3 in a 100 x
        // 20 area the highlight covers (97,19), (98,18) and (99,17); the shadow lies one pixel to
        // the right, and its last pixel, at x = 100, is skipped.
        RECT px{c.right - off + t + d, c.bottom - 1 - t, c.right - off + t + d + 1, c.bottom - t};
        if (px.left < c.right) FillRect(dc, &px, GetSysColorBrush(color));
      }
    }
  }
}

// Fills the whole client area first, because WM_ERASEBKGND erases nothing. draw_part relies on the
// font, text colour and transparent mode set here, and the grip comes last so that no part covers
// it.
void paint(State& s, HDC dc) {
  RECT c;
  GetClientRect(s.hwnd, &c);
  if (s.bk == CLR_DEFAULT) {
    FillRect(dc, &c, GetSysColorBrush(COLOR_3DFACE));
  } else {
    HBRUSH b = CreateSolidBrush(s.bk);
    FillRect(dc, &c, b);
    DeleteObject(b);
  }
  HGDIOBJ old = SelectObject(dc, s.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  if (s.simple) {
    draw_part(s, dc, s.simple_part, part_rect(s, 0));
  } else {
    for (size_t i = 0; i < s.parts.size(); ++i) draw_part(s, dc, s.parts[i], part_rect(s, i));
  }
  SelectObject(dc, old);
  if (has_grip(s)) draw_grip(dc, c);
}

// The low byte of w is the part and the next byte holds its SBT_* bits, so the index must be
// masked out. Returns null for a part that does not exist.
Part* part_of(State& s, WPARAM w) {
  size_t i = w & 0xFF;
  if (i == SB_SIMPLEID) return &s.simple_part;
  return i < s.parts.size() ? &s.parts[i] : nullptr;
}

// Length in the low word, type in the high word: five characters with SBT_POPOUT give 0x02000005.
// Capping the length keeps a longer text from wrapping round to a small number.
LRESULT text_result(const Part& p) {
  return MAKELONG(std::min<size_t>(p.text.size(), 0xFFFF), p.type);
}

void invalidate_part(State& s, WPARAM w) {
  size_t i = w & 0xFF;
  if (s.simple || i == SB_SIMPLEID || i >= s.parts.size()) {
    InvalidateRect(s.hwnd, nullptr, TRUE);
    return;
  }
  RECT r = part_rect(s, i);
  InvalidateRect(s.hwnd, &r, TRUE);
}

LRESULT CALLBACK status_proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  State* s = state(hwnd);
  if (msg == WM_NCCREATE) {
    s = new State;
    s->hwnd = hwnd;
    s->font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(l);
    if (cs && cs->lpszName) s->parts[0].text = cs->lpszName;
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(s));
    return DefWindowProcA(hwnd, msg, w, l);
  }
  if (!s) return DefWindowProcA(hwnd, msg, w, l);
  switch (msg) {
    case WM_CREATE:
      auto_position(*s);
      return 0;
    case WM_NCDESTROY:
      // The slot is cleared before the delete, so a later message finds null and not a dangling
      // pointer.
      SetWindowLongPtrA(hwnd, 0, 0);
      delete s;
      return DefWindowProcA(hwnd, msg, w, l);
    // The move can send WM_SIZE again. With the parent unchanged, the second pass computes the
    // same rectangle, and the repetition ends.
    case WM_SIZE:
      // The parent passes its own size changes on; the bar follows the parent's bottom.
      auto_position(*s);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      paint(*s, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_NCHITTEST: {
      if (has_grip(*s)) {
        POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        ScreenToClient(hwnd, &p);
        RECT c;
        GetClientRect(hwnd, &c);
        // In a bar of 300 x 21 the grip answers from x = 287 and y = 8 on.
        if (p.x >= c.right - kGripSize && p.y >= c.bottom - kGripSize) return HTBOTTOMRIGHT;
      }
      return HTCLIENT;
    }
    case WM_SETFONT:
      s->font =
          w ? reinterpret_cast<HFONT>(w) : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
      if (l) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    // The window text is the first part's text, in simple mode too.
    case WM_SETTEXT:
      s->parts[0].text = l ? reinterpret_cast<const char*>(l) : "";
      invalidate_part(*s, 0);
      return TRUE;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(s->parts[0].text.size());
    case WM_GETTEXT: {
      if (!l || w == 0) return 0;
      const std::string& t = s->parts[0].text;
      // w counts the terminator: "Ready" in a buffer of 4 is copied as "Rea" and returns 3.
      size_t n = std::min<size_t>(t.size(), w - 1);
      std::memcpy(reinterpret_cast<char*>(l), t.data(), n);
      reinterpret_cast<char*>(l)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case SB_SETTEXTA: {
      Part* p = part_of(*s, w);
      if (!p) return FALSE;
      p->type = static_cast<UINT>(w & 0xFF00);
      if (p->type & SBT_OWNERDRAW)
        p->owner_data = l;
      else
        p->text = l ? reinterpret_cast<const char*>(l) : "";
      invalidate_part(*s, w);
      return TRUE;
    }
    case SB_GETTEXTA:
    case SB_GETTEXTLENGTHA: {
      Part* p = part_of(*s, w);
      if (!p) return 0;
      if (msg == SB_GETTEXTA && (p->type & SBT_OWNERDRAW)) return p->owner_data;
      // The message carries no buffer size; the caller must provide the length from
      // SB_GETTEXTLENGTHA plus one.
      if (msg == SB_GETTEXTA && l)
        std::memcpy(reinterpret_cast<char*>(l), p->text.c_str(), p->text.size() + 1);
      return text_result(*p);
    }
    case SB_SETPARTS: {
      auto* edges = reinterpret_cast<const int*>(l);
      if (w == 0 || w > 256 || !edges) return FALSE;
      // Parts that remain keep their text, type and owner data and only get a new edge; added ones
      // start blank.
      std::vector<Part> parts(w);
      for (size_t i = 0; i < w; ++i) {
        if (i < s->parts.size()) parts[i] = s->parts[i];
        parts[i].right = edges[i];
      }
      s->parts = std::move(parts);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETPARTS: {
      auto* edges = reinterpret_cast<int*>(l);
      if (edges)
        for (size_t i = 0; i < std::min<size_t>(w, s->parts.size()); ++i)
          edges[i] = s->parts[i].right;
      return s->simple ? 1 : static_cast<LRESULT>(s->parts.size());
    }
    case SB_GETBORDERS: {
      auto* b = reinterpret_cast<int*>(l);
      if (!b) return FALSE;
      b[0] = kBorderX;
      b[1] = kBorderY;
      b[2] = kGap;
      return TRUE;
    }
    case SB_SETMINHEIGHT:
      s->min_height = static_cast<int>(w);
      return 0;
    case SB_SIMPLE: {
      bool now = w != 0;
      // Setting the current mode again neither repaints nor notifies. When the parent hears of a
      // change, the new mode is already in force.
      if (now != s->simple) {
        s->simple = now;
        InvalidateRect(hwnd, nullptr, TRUE);
        NMHDR nm{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), SBN_SIMPLEMODECHANGE};
        SendMessageA(GetParent(hwnd), WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
      }
      return 0;
    }
    case SB_ISSIMPLE:
      return s->simple;
    case SB_GETRECT: {
      if (!l) return FALSE;
      if (s->simple) {
        *reinterpret_cast<RECT*>(l) = part_rect(*s, 0);
        return TRUE;
      }
      if (w >= s->parts.size()) return FALSE;
      *reinterpret_cast<RECT*>(l) = part_rect(*s, w);
      return TRUE;
    }
    case SB_SETBKCOLOR: {
      COLORREF old = s->bk;
      s->bk = static_cast<COLORREF>(l);
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
  }
  return DefWindowProcA(hwnd, msg, w, l);
}

}  // namespace

void register_class() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  // The redraw styles repaint the whole bar on a size change, since parts that run to the end
  // change with the width.
  wc.style = CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW | CS_GLOBALCLASS;
  wc.lpfnWndProc = status_proc;
  wc.cbWndExtra = sizeof(void*);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = STATUSCLASSNAMEA;
  w32::user::register_system_class(wc);
}

}  // namespace w32::comctl::status_bar

// Created with no size; auto_position, called from WM_CREATE, gives the bar its place unless the
// style has CCS_NORESIZE.
HWND CreateStatusWindowA(LONG style, LPCSTR text, HWND parent, UINT id) {
  return CreateWindowExA(0, STATUSCLASSNAMEA, text, static_cast<DWORD>(style) | WS_CHILD, 0, 0, 0,
                         0, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
                         nullptr);
}

// Draws on a copy of the rectangle and puts the caller's background mode back. Tabs do not align
// the text here, and with SBT_NOBORDERS the background is not filled either.
void DrawStatusTextA(HDC dc, LPCRECT rc, LPCSTR text, UINT flags) {
  if (!dc || !rc) return;
  RECT r = *rc;
  if (!(flags & SBT_NOBORDERS))
    DrawEdge(dc, &r, (flags & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER,
             BF_RECT | BF_ADJUST | BF_MIDDLE);
  if (!text) return;
  int old = SetBkMode(dc, TRANSPARENT);
  r.left += 2;
  DrawTextA(dc, text, -1, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SetBkMode(dc, old);
}
