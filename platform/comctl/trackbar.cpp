/*
 * The trackbar control, horizontal: a sunken channel and a raised thumb. A click in the
 * channel moves the thumb there, dragging it tracks the mouse, the arrow keys step it; each
 * move is reported to the parent with WM_HSCROLL, a finished one with TB_ENDTRACK after it.
 * Positions set by the program (TBM_SETPOS) are not reported.
 */
#include <algorithm>

#include "comctl/trackbar.h"
#include "user/internal.h"
#include "w32/commctrl.h"
#include "w32/gdi.h"
#include "w32/user_draw.h"

namespace w32::comctl::trackbar {

namespace {

// Keeps a trackbar's range, position and drag flag in a heap State whose pointer sits in the
// window's extra bytes, and turns window messages into changes of it. Mouse and keyboard input go
// through move_to, which clamps, repaints and tells the parent; the TBM_ messages write the State
// directly and stay silent. Painting and hit testing share channel and thumb, worked out afresh
// from the client rectangle, so no stored geometry has to follow a resize. The State lives from
// WM_NCCREATE to WM_NCDESTROY.
constexpr int kThumbWidth = 11;
constexpr int kMargin = 8;  // from the ends of the control to the ends of the channel

struct State {
  LONG min = 0, max = 100, pos = 0;
  LONG page = 20, line = 1;
  bool dragging = false;
};

State* state(HWND h) {
  return reinterpret_cast<State*>(GetWindowLongPtrA(h, 0));
}

RECT channel(HWND h) {
  RECT c;
  GetClientRect(h, &c);
  int mid = (c.top + c.bottom) / 2;
  // The right end is kept at least one pixel past the left, so a control too narrow for both
  // margins still has a channel of positive width.
  return RECT{c.left + kMargin, mid - 2, std::max(c.left + kMargin + 1, c.right - kMargin),
              mid + 2};
}

// Maps a position to a pixel, the reverse of pos_at. An empty range counts as a span of 1 to avoid
// dividing by zero, and the product is 64-bit because a wide range times the pixels could overflow
// 32 bits.
int x_of(HWND h, const State& s, LONG pos) {
  RECT ch = channel(h);
  LONG span = std::max<LONG>(1, s.max - s.min);
  return ch.left +
         static_cast<int>((static_cast<long long>(pos - s.min) * (ch.right - ch.left)) / span);
}

// Adding half the width rounds to the nearest position inside the channel. With a range of 0 to
// 100 and a channel from 8 to 208, x = 59 gives (51 * 100 + 100) / 200 = 26. Points beyond either
// end are clamped to min or max.
LONG pos_at(HWND h, const State& s, int x) {
  RECT ch = channel(h);
  int width = std::max(1, static_cast<int>(ch.right - ch.left));
  long long p = s.min + (static_cast<long long>(x - ch.left) * (s.max - s.min) + width / 2) / width;
  return static_cast<LONG>(std::clamp<long long>(p, s.min, s.max));
}

RECT thumb(HWND h, const State& s) {
  RECT c;
  GetClientRect(h, &c);
  int x = x_of(h, s, s.pos);
  return RECT{x - kThumbWidth / 2, c.top + 3, x - kThumbWidth / 2 + kThumbWidth, c.bottom - 3};
}

// The message has only 16 bits for the position, so a parent with a larger range must ask with
// TBM_GETPOS.
void notify(HWND h, int code, LONG pos) {
  HWND parent = GetParent(h);
  if (parent)
    SendMessageA(parent, WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                 reinterpret_cast<LPARAM>(h));
}

// The parent is told even when the clamped position equals the old one; only the repaint is
// skipped.
void move_to(HWND h, State& s, LONG pos, int code) {
  pos = std::clamp(pos, s.min, s.max);
  if (pos != s.pos) {
    s.pos = pos;
    InvalidateRect(h, nullptr, TRUE);
  }
  notify(h, code, pos);
}

void paint(HWND h, const State& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT c;
  GetClientRect(h, &c);
  FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
  RECT ch = channel(h);
  DrawEdge(dc, &ch, EDGE_SUNKEN, BF_RECT);
  RECT t = thumb(h, s);
  FillRect(dc, &t, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &t, EDGE_RAISED, BF_RECT);
  EndPaint(h, &ps);
}

LRESULT CALLBACK trackbar_proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  State* s = state(h);
  switch (msg) {
    case WM_NCCREATE:
      SetWindowLongPtrA(h, 0, reinterpret_cast<LONG_PTR>(new State));
      break;
    case WM_NCDESTROY:
      delete s;
      SetWindowLongPtrA(h, 0, 0);
      break;
    case WM_PAINT:
      if (s) paint(h, *s);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN: {
      SetFocus(h);
      int x = static_cast<short>(LOWORD(l));
      RECT t = thumb(h, *s);
      if (x < t.left || x >= t.right) {
        move_to(h, *s, pos_at(h, *s, x), TB_THUMBPOSITION);
        notify(h, TB_ENDTRACK, s->pos);
      }
      s->dragging = true;
      SetCapture(h);
      return 0;
    }
    case WM_MOUSEMOVE:
      // With the capture held the mouse may be left of the window, so the coordinate has to be
      // read as signed.
      if (s->dragging) move_to(h, *s, pos_at(h, *s, static_cast<short>(LOWORD(l))), TB_THUMBTRACK);
      return 0;
    case WM_LBUTTONUP:
      if (s->dragging) {
        s->dragging = false;
        ReleaseCapture();
        notify(h, TB_THUMBPOSITION, s->pos);
        notify(h, TB_ENDTRACK, s->pos);
      }
      return 0;
    case WM_KEYDOWN: {
      LONG to = s->pos;
      // -1 marks a key not handled here, since TB_LINEUP is itself 0.
      int code = -1;
      if (w == VK_LEFT || w == VK_UP) to -= s->line, code = TB_LINEUP;
      if (w == VK_RIGHT || w == VK_DOWN) to += s->line, code = TB_LINEDOWN;
      if (w == VK_PRIOR) to -= s->page, code = TB_PAGEUP;
      if (w == VK_NEXT) to += s->page, code = TB_PAGEDOWN;
      if (w == VK_HOME) to = s->min, code = TB_TOP;
      if (w == VK_END) to = s->max, code = TB_BOTTOM;
      if (code < 0) break;
      move_to(h, *s, to, code);
      notify(h, TB_ENDTRACK, s->pos);
      return 0;
    }
    case WM_GETDLGCODE:
      // Without this a dialog would use the arrow keys to move the focus.
      return DLGC_WANTARROWS;
    case TBM_GETPOS:
      return s->pos;
    case TBM_GETRANGEMIN:
      return s->min;
    case TBM_GETRANGEMAX:
      return s->max;
    case TBM_GETPAGESIZE:
      return s->page;
    case TBM_GETLINESIZE:
      return s->line;
    case TBM_SETPAGESIZE: {
      LONG old = s->page;
      s->page = static_cast<LONG>(l);
      return old;
    }
    case TBM_SETLINESIZE: {
      LONG old = s->line;
      s->line = static_cast<LONG>(l);
      return old;
    }
    case TBM_SETPOS: {
      LONG p = std::clamp(static_cast<LONG>(l), s->min, s->max);
      if (p != s->pos) {
        s->pos = p;
        if (w) InvalidateRect(h, nullptr, TRUE);
      }
      return 0;
    }
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
      if (msg == TBM_SETRANGE) {
        s->min = static_cast<short>(LOWORD(l));
        s->max = static_cast<short>(HIWORD(l));
      } else if (msg == TBM_SETRANGEMIN) {
        s->min = static_cast<LONG>(l);
      } else {
        s->max = static_cast<LONG>(l);
      }
      // std::clamp needs a lower bound not above the upper one, so max is raised first: setting
      // min to 150 with max at 100 gives 150 to 150, and pos follows to 150.
      if (s->max < s->min) s->max = s->min;
      s->pos = std::clamp(s->pos, s->min, s->max);
      if (w) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case TBM_GETTHUMBRECT:
      if (l) *reinterpret_cast<RECT*>(l) = thumb(h, *s);
      return 0;
  }
  return DefWindowProcA(h, msg, w, l);
}

}  // namespace

void register_class() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
  wc.lpfnWndProc = trackbar_proc;
  wc.cbWndExtra = sizeof(void*);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = TRACKBAR_CLASSA;
  w32::user::register_system_class(wc);
}

}  // namespace w32::comctl::trackbar
