/*
 * Scroll bars of window frames and the scroll bar control; see scroll_bars.h.
 *
 * A bar is two arrow buttons and a track with a thumb sized by the page. Pressing an arrow or
 * the track repeats its step while the button is held (on the window's timer, so the virtual
 * clock drives it in tests); dragging the thumb reports SB_THUMBTRACK and, on release,
 * SB_THUMBPOSITION, then SB_ENDSCROLL.
 */
#include "user/controls/scroll_bars.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "user/controls/control_support.h"
#include "user/window_manager.h"
#include "w32/user_draw.h"
#include "w32/wm.h"

namespace w32::controls {
namespace {

// `pos` is the position the owner set, `track_pos` the one under the mouse during a thumb drag.
// The two stay apart until the owner takes over the new position with SetScrollInfo or
// SetScrollPos.
struct Bar {
  int min = 0, max = 100;
  UINT page = 0;
  int pos = 0;
  int track_pos = 0;
  bool tracking = false;
  UINT disabled_arrows = 0;  // ESB_DISABLE_* bits
};

// The two frame bars and the control's own bar are independent, so a window can have state for
// each.
struct Bars {
  Bar horz, vert, ctl;
};

// Never deleted, so the lock stays usable for calls made while static objects are destroyed at
// exit.
std::mutex& bars_mutex() {
  static auto* m = new std::mutex;
  return *m;
}
// To be touched only with bars_mutex held. Entries appear at first use and go in
// forget_scroll_bars.
std::map<HWND, Bars>& bars_table() {
  static auto* t = new std::map<HWND, Bars>;
  return *t;
}

// Returns a copy, so callers can lay out and paint without holding the lock. A window seen for the
// first time gets the default range of 0 to 100.
Bar get_bar(HWND h, int which) {
  std::lock_guard<std::mutex> g(bars_mutex());
  Bars& b = bars_table()[h];
  return which == SB_HORZ ? b.horz : which == SB_VERT ? b.vert : b.ctl;
}

// Runs f on the live bar with the lock held. f must not send messages or call get_bar or with_bar:
// the mutex is not recursive, and the thread would block on itself.
template <class F>
void with_bar(HWND h, int which, F f) {
  std::lock_guard<std::mutex> g(bars_mutex());
  Bars& b = bars_table()[h];
  f(which == SB_HORZ ? b.horz : which == SB_VERT ? b.vert : b.ctl);
}

// The largest position: the last page starts there.
int max_pos(const Bar& b) {
  int page = static_cast<int>(b.page);
  // With a range of 0 to 19 and a page of 7 the result is 13. A page of 0 or 1 leaves the whole
  // range reachable.
  if (page > 1) return std::max(b.min, b.max - page + 1);
  return b.max;
}

// A bar is usable only if there is something to scroll: for 0 to 19 a page of 19 still counts, a
// page of 20 shows everything. Disabling one arrow leaves the bar usable.
bool bar_usable(const Bar& b) {
  return b.max > b.min && (b.page == 0 || static_cast<int>(b.page) <= b.max - b.min) &&
         b.disabled_arrows != ESB_DISABLE_BOTH;
}

// The bar's rectangle in window coordinates (frame bars) or client coordinates (control).
bool bar_rect(HWND h, int which, RECT* out, bool* vertical) {
  auto w = w32::user::find(h);
  if (!w) return false;
  if (which == SB_CTL) {
    RECT c;
    GetClientRect(h, &c);
    *out = c;
    *vertical = (w->style & SBS_VERT) != 0;
    return true;
  }
  // Frame bars lie just outside the client rectangle, to its right and below it, so the frame must
  // already have been laid out with room for them.
  RECT c = w->client;
  int sx = GetSystemMetrics(SM_CXVSCROLL), sy = GetSystemMetrics(SM_CYHSCROLL);
  if (which == SB_VERT) {
    if (!(w->style & WS_VSCROLL)) return false;
    *out = RECT{c.right, c.top, c.right + sx, c.bottom};
    *vertical = true;
  } else {
    if (!(w->style & WS_HSCROLL)) return false;
    *out = RECT{c.left, c.bottom, c.right, c.bottom + sy};
    *vertical = false;
  }
  return true;
}

// Uses the same coordinates as the rectangle given to layout(): window coordinates for frame bars,
// client coordinates for the control.
struct Layout {
  RECT first{}, second{}, track{}, thumb{};  // arrows, track between them, thumb on the track
  bool has_thumb = false;
};

Layout layout(const RECT& r, bool vertical, const Bar& b) {
  Layout l;
  int len = vertical ? r.bottom - r.top : r.right - r.left;
  int arrow = vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
  // In a very short bar the arrows share the length and no track remains.
  arrow = std::min(arrow, len / 2);
  if (vertical) {
    l.first = RECT{r.left, r.top, r.right, r.top + arrow};
    l.second = RECT{r.left, r.bottom - arrow, r.right, r.bottom};
    l.track = RECT{r.left, r.top + arrow, r.right, r.bottom - arrow};
  } else {
    l.first = RECT{r.left, r.top, r.left + arrow, r.bottom};
    l.second = RECT{r.right - arrow, r.top, r.right, r.bottom};
    l.track = RECT{r.left + arrow, r.top, r.right - arrow, r.bottom};
  }
  int track_len = len - 2 * arrow;
  // Without a thumb the track doesn't react to the mouse, because part_at then returns 0 for it.
  if (!bar_usable(b) || track_len < 8) return l;
  int range = b.max - b.min + 1;
  // The thumb takes the page's share of the track, but at least 8 pixels: track 100, page 7 and 20
  // positions give 35. The 64-bit product keeps large ranges from overflowing.
  int thumb = b.page ? std::max<int>(8, static_cast<int>(int64_t(track_len) * b.page / range))
                     : GetSystemMetrics(SM_CYVTHUMB);
  thumb = std::min(thumb, track_len);
  int span = max_pos(b) - b.min;
  // During a drag the thumb follows the mouse even if the owner hasn't moved its position.
  int shown_pos = b.tracking ? b.track_pos : b.pos;
  // Maps the position to the room the thumb has left: with track 100, thumb 35 and span 13,
  // position 4 lands at 65 * 4 / 13 = 20 and position 13 at 65, the very end. A span of 0 would
  // divide by zero and puts the thumb at the start.
  int offset =
      span > 0 ? static_cast<int>(int64_t(track_len - thumb) * (shown_pos - b.min) / span) : 0;
  offset = std::clamp(offset, 0, track_len - thumb);
  l.has_thumb = true;
  if (vertical)
    l.thumb = RECT{r.left, l.track.top + offset, r.right, l.track.top + offset + thumb};
  else
    l.thumb = RECT{l.track.left + offset, r.top, l.track.left + offset + thumb, r.bottom};
  return l;
}

void paint_bar(HDC dc, const RECT& r, bool vertical, const Bar& b, int pressed_part) {
  Layout l = layout(r, vertical, b);
  bool usable = bar_usable(b);
  fill_color(dc, l.track, RGB(224, 224, 224));
  auto arrow_button = [&](RECT a, Arrow dir, bool pressed, bool enabled) {
    RECT face = a;
    fill_sys(dc, face, COLOR_3DFACE);
    RECT e = a;
    if (pressed)
      FrameRect(dc, &e, GetSysColorBrush(COLOR_3DSHADOW));
    else
      DrawEdge(dc, &e, EDGE_RAISED, BF_RECT);
    if (pressed) OffsetRect(&a, 1, 1);
    draw_arrow(dc, a, dir, enabled);
  };
  // Each arrow can be greyed alone, while an unusable bar greys both.
  bool up_ok = usable && !(b.disabled_arrows & ESB_DISABLE_LTUP);
  bool down_ok = usable && !(b.disabled_arrows & ESB_DISABLE_RTDN);
  arrow_button(l.first, vertical ? Arrow::Up : Arrow::Left, pressed_part == 1, up_ok);
  arrow_button(l.second, vertical ? Arrow::Down : Arrow::Right, pressed_part == 2, down_ok);
  if (l.has_thumb) {
    RECT t = l.thumb;
    fill_sys(dc, t, COLOR_3DFACE);
    DrawEdge(dc, &t, EDGE_RAISED, BF_RECT);
  }
}

// Parts: 1 first arrow, 2 second arrow, 3 track before the thumb, 4 after it, 5 the thumb.
int part_at(const Layout& l, POINT p) {
  if (PtInRect(&l.first, p)) return 1;
  if (PtInRect(&l.second, p)) return 2;
  // Tested before the track, since the thumb lies on top of it.
  if (l.has_thumb && PtInRect(&l.thumb, p)) return 5;
  if (PtInRect(&l.track, p) && l.has_thumb) {
    bool before = (l.track.right - l.track.left) > (l.track.bottom - l.track.top)
                      ? p.x < l.thumb.left
                      : p.y < l.thumb.top;
    return before ? 3 : 4;
  }
  return 0;
}

// A control's bar is its client area, but frame bars lie outside it, where InvalidateRect doesn't
// reach.
void repaint(HWND h, int which) {
  if (which == SB_CTL)
    InvalidateRect(h, nullptr, FALSE);
  else
    w32::user::invalidate(h, nullptr, false, true);
}

// Runs on the tracked window itself, so a window with scroll bars must not use this id for a timer
// of its own: SetTimer would replace one with the other.
constexpr UINT_PTR kRepeatTimer = 0xFFF0;

// Tracks the mouse on a bar; `bar_origin` is where the bar's coordinates start on the screen.
void track(HWND h, int which, POINT screen, POINT bar_origin) {
  RECT r;
  bool vertical;
  if (!bar_rect(h, which, &r, &vertical)) return;
  Bar b = get_bar(h, which);
  if (!bar_usable(b)) return;
  POINT p{screen.x - bar_origin.x, screen.y - bar_origin.y};
  Layout l = layout(r, vertical, b);
  int part = part_at(l, p);
  if (!part) return;
  // Who hears about it: the owner window for frame bars, the parent for the control.
  HWND target = which == SB_CTL ? GetParent(h) : h;
  UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
  LPARAM from = which == SB_CTL ? reinterpret_cast<LPARAM>(h) : 0;
  // The message holds just 16 bits of the position; owners with larger ranges read SIF_TRACKPOS.
  // Being sent, not posted, it lets the owner move the bar before the next step looks at it.
  auto send = [&](WORD code, int pos) {
    if (target) SendMessageA(target, msg, MAKEWPARAM(code, static_cast<WORD>(pos)), from);
  };
  // Indexed by part - 1. The last entry is only a filler, as the thumb reports through its own
  // codes.
  static const WORD kCodes[5] = {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, 0};
  // Distance from the thumb's start to the mouse, kept during the drag so that the thumb doesn't
  // jump: a thumb at 40 pressed at 45 gives 5.
  int grab = vertical ? p.y - l.thumb.top : p.x - l.thumb.left;
  auto step = [&] {
    if (part == 5) return;
    POINT now;
    GetCursorPos(&now);
    POINT q{now.x - bar_origin.x, now.y - bar_origin.y};
    // Laid out afresh each time, because the owner has probably moved the thumb since the last
    // step.
    Layout cur = layout(r, vertical, get_bar(h, which));
    // Track steps stop once the thumb has reached the mouse.
    if ((part == 3 || part == 4) && part_at(cur, q) != part) return;
    // An arrow pauses while the mouse is off it and goes on when it returns, as the timer keeps
    // running.
    if ((part == 1 || part == 2) && part_at(cur, q) != part) return;
    send(kCodes[part - 1], 0);
  };
  with_bar(h, which, [&](Bar& bb) {
    if (part == 5) {
      bb.tracking = true;
      // Starts from the current position, so a release without any movement reports that position.
      bb.track_pos = bb.pos;
    }
  });
  // The first step comes at once, the next after 400 ms, and the later ones every 50 ms.
  step();
  repaint(h, which);
  SetCapture(h);
  SetTimer(h, kRepeatTimer, 400, nullptr);
  bool done = false;
  auto thumb_to = [&](POINT now) {
    Bar cur = get_bar(h, which);
    Layout cl = layout(r, vertical, cur);
    int track_len = vertical ? cl.track.bottom - cl.track.top : cl.track.right - cl.track.left;
    int thumb_len = vertical ? cl.thumb.bottom - cl.thumb.top : cl.thumb.right - cl.thumb.left;
    int at =
        (vertical ? now.y - bar_origin.y - cl.track.top : now.x - bar_origin.x - cl.track.left) -
        grab;
    int span = max_pos(cur) - cur.min;
    int room = std::max(1, track_len - thumb_len);
    // The reverse of the mapping in layout(): with room 65 and span 13, pixel 20 gives 20 * 13 /
    // 65 = 4. The clamp holds the position in range when the mouse leaves the track.
    int pos = cur.min + static_cast<int>(int64_t(std::clamp(at, 0, room)) * span / room);
    // Stored before the message is sent, because the owner may ask for SIF_TRACKPOS while handling
    // it.
    with_bar(h, which, [&](Bar& bb) { bb.track_pos = pos; });
    send(SB_THUMBTRACK, pos);
    repaint(h, which);
  };
  w32::wm::run_modal_loop(
      h, [&] { return done || !IsWindow(h) || GetCapture() != h; },
      [&](MSG& m) {
        switch (m.message) {
          case WM_TIMER:
            if (m.hwnd == h && m.wParam == kRepeatTimer) {
              SetTimer(h, kRepeatTimer, 50, nullptr);
              step();
              return true;
            }
            return false;
          case WM_MOUSEMOVE:
          case WM_NCMOUSEMOVE:
            if (part == 5) {
              POINT now;
              GetCursorPos(&now);
              thumb_to(now);
            }
            return true;
          case WM_LBUTTONUP:
          case WM_NCLBUTTONUP:
            done = true;
            return true;
          case WM_KEYDOWN:
            // Escape ends tracking just as a release does, so the position reached is still
            // reported.
            if (m.wParam == VK_ESCAPE) done = true;
            return true;
        }
        // A release that happened before the loop started ends it too.
        if (!(GetKeyState(VK_LBUTTON) & 0x8000)) done = true;
        return false;
      });
  // An owner may destroy the window while handling a scroll message; then there is no timer,
  // capture or bar left to tidy up.
  if (!IsWindow(h)) return;
  KillTimer(h, kRepeatTimer);
  if (GetCapture() == h) ReleaseCapture();
  if (part == 5) {
    int pos = get_bar(h, which).track_pos;
    // Tracking ends before the final report, so from here the thumb shows the owner's position and
    // springs back if the owner never set one.
    with_bar(h, which, [&](Bar& bb) { bb.tracking = false; });
    send(SB_THUMBPOSITION, pos);
  }
  send(SB_ENDSCROLL, 0);
  repaint(h, which);
}

LRESULT CALLBACK scroll_bar_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT r;
      bool vertical;
      if (bar_rect(h, SB_CTL, &r, &vertical)) paint_bar(dc, r, vertical, get_bar(h, SB_CTL), 0);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      POINT origin{0, 0};
      ClientToScreen(h, &origin);
      // Converted to screen coordinates because track() later compares against GetCursorPos, which
      // uses them too.
      POINT p{GET_X_LPARAM(lp) + origin.x, GET_Y_LPARAM(lp) + origin.y};
      track(h, SB_CTL, p, origin);
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case SBM_SETPOS:
      return SetScrollPos(h, SB_CTL, static_cast<int>(wp), static_cast<BOOL>(lp));
    case SBM_GETPOS:
      return GetScrollPos(h, SB_CTL);
    case SBM_SETRANGE:
      return SetScrollRange(h, SB_CTL, static_cast<int>(wp), static_cast<int>(lp), FALSE);
    case SBM_GETRANGE:
      return GetScrollRange(h, SB_CTL, reinterpret_cast<LPINT>(wp), reinterpret_cast<LPINT>(lp));
    case SBM_SETSCROLLINFO:
      return SetScrollInfo(h, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lp), static_cast<BOOL>(wp));
    case SBM_GETSCROLLINFO:
      return GetScrollInfo(h, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lp));
    case WM_NCDESTROY:
      forget_scroll_bars(h);
      break;
  }
  return DefWindowProcA(h, msg, wp, lp);
}

}  // namespace

void paint_frame_scroll_bars(HWND hwnd) {
  HDC dc = nullptr;
  for (int which : {SB_VERT, SB_HORZ}) {
    RECT r;
    bool vertical;
    if (!bar_rect(hwnd, which, &r, &vertical)) continue;
    // Frame bars need the window's DC. It is fetched for the first bar found and shared, so a
    // window without bars doesn't get one.
    if (!dc) dc = GetWindowDC(hwnd);
    if (!dc) return;
    paint_bar(dc, r, vertical, get_bar(hwnd, which), 0);
  }
  auto w = w32::user::find(hwnd);
  // With both bars shown, the square where they meet belongs to neither and is filled here.
  if (dc && w && (w->style & WS_VSCROLL) && (w->style & WS_HSCROLL)) {
    RECT corner{w->client.right, w->client.bottom, w->client.right + GetSystemMetrics(SM_CXVSCROLL),
                w->client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    fill_sys(dc, corner, COLOR_3DFACE);
  }
  if (dc) ReleaseDC(hwnd, dc);
}

LRESULT hit_test_scroll_bars(HWND hwnd, POINT screen, LRESULT otherwise) {
  RECT wr;
  if (!GetWindowRect(hwnd, &wr)) return otherwise;
  // Frame bar rectangles are relative to the window's top left corner, so the screen point is
  // shifted to match.
  POINT p{screen.x - wr.left, screen.y - wr.top};
  for (int which : {SB_VERT, SB_HORZ}) {
    RECT r;
    bool vertical;
    if (bar_rect(hwnd, which, &r, &vertical) && PtInRect(&r, p))
      return vertical ? HTVSCROLL : HTHSCROLL;
  }
  return otherwise;
}

// Expects a hit code from hit_test_scroll_bars; whatever isn't HTVSCROLL is taken as the
// horizontal bar.
void track_frame_scroll_bar(HWND hwnd, WPARAM hit, POINT screen) {
  RECT wr;
  if (!GetWindowRect(hwnd, &wr)) return;
  track(hwnd, hit == HTVSCROLL ? SB_VERT : SB_HORZ, screen, POINT{wr.left, wr.top});
}

// Must run when a window is destroyed: handles can be reused, and a new window would otherwise
// inherit the old positions and ranges.
void forget_scroll_bars(HWND hwnd) {
  std::lock_guard<std::mutex> g(bars_mutex());
  bars_table().erase(hwnd);
}

void register_scroll_bar_class() {
  register_control_class(WC_SCROLLBARA, scroll_bar_proc, CS_DBLCLKS, 0);
}

}  // namespace w32::controls

using namespace w32::controls;

// Changes only what fMask names and returns the position after clamping, which may differ from the
// one asked for.
int SetScrollInfo(HWND hwnd, int which, LPCSCROLLINFO si, BOOL redraw) {
  if (!IsWindow(hwnd) || !si || which < SB_HORZ || which > SB_CTL) return 0;
  int pos = 0;
  with_bar(hwnd, which, [&](Bar& b) {
    if (si->fMask & SIF_RANGE) {
      b.min = si->nMin;
      b.max = si->nMax;
    }
    // Comes after the range, which limits it: 0 to 19 allows a page of at most 20.
    if (si->fMask & SIF_PAGE)
      b.page = std::min<UINT>(si->nPage, static_cast<UINT>(std::max(0, b.max - b.min + 1)));
    if (si->fMask & SIF_POS) b.pos = si->nPos;
    // Done for every call, so shrinking the range or enlarging the page also pulls the position
    // back. The inner max keeps the bounds in order when the range is reversed.
    b.pos = std::clamp(b.pos, b.min, std::max(b.min, max_pos(b)));
    pos = b.pos;
  });
  // Outside with_bar, so the lock is already free when the window is invalidated.
  if (redraw) repaint(hwnd, which);
  return pos;
}

BOOL GetScrollInfo(HWND hwnd, int which, LPSCROLLINFO si) {
  if (!IsWindow(hwnd) || !si || which < SB_HORZ || which > SB_CTL) return FALSE;
  Bar b = get_bar(hwnd, which);
  if (si->fMask & SIF_RANGE) {
    si->nMin = b.min;
    si->nMax = b.max;
  }
  if (si->fMask & SIF_PAGE) si->nPage = b.page;
  if (si->fMask & SIF_POS) si->nPos = b.pos;
  // Outside a thumb drag the track position is simply the current one.
  if (si->fMask & SIF_TRACKPOS) si->nTrackPos = b.tracking ? b.track_pos : b.pos;
  return TRUE;
}

int SetScrollPos(HWND hwnd, int which, int pos, BOOL redraw) {
  // Read first, since the caller gets the previous position back.
  int old = GetScrollPos(hwnd, which);
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(hwnd, which, &si, redraw);
  return old;
}

// A result of 0 can also mean a bad window or bar; GetScrollInfo tells the two apart.
int GetScrollPos(HWND hwnd, int which) {
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(hwnd, which, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int which, int lo, int hi, BOOL redraw) {
  if (!IsWindow(hwnd)) return FALSE;
  SCROLLINFO si{sizeof si, SIF_RANGE, lo, hi, 0, 0, 0};
  SetScrollInfo(hwnd, which, &si, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int which, LPINT lo, LPINT hi) {
  SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(hwnd, which, &si)) return FALSE;
  if (lo) *lo = si.nMin;
  if (hi) *hi = si.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int which, BOOL show) {
  if (!IsWindow(hwnd)) return FALSE;
  if (which == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
  DWORD bits = which == SB_VERT   ? WS_VSCROLL
               : which == SB_HORZ ? WS_HSCROLL
                                  : (WS_VSCROLL | WS_HSCROLL);
  DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  DWORD next = show ? (style | bits) : (style & ~bits);
  // Without SWP_FRAMECHANGED the client area would keep its old size, and bar_rect places the bars
  // by its edges. An unchanged style skips this work.
  if (next != style) {
    SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(next));
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT which, UINT arrows) {
  if (!IsWindow(hwnd)) return FALSE;
  auto set = [&](int w) {
    // The bits replace the earlier ones, so 0 enables both arrows again. Disabling both makes
    // bar_usable false, which takes away the thumb as well.
    with_bar(hwnd, w, [&](Bar& b) { b.disabled_arrows = arrows & ESB_DISABLE_BOTH; });
    repaint(hwnd, w);
  };
  if (which == SB_BOTH) {
    set(SB_VERT);
    set(SB_HORZ);
  } else {
    set(static_cast<int>(which));
  }
  return TRUE;
}
