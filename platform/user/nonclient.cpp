/*
 * The non-client area in the classic style: frames, the caption with its title and close box,
 * hit testing, moving a window by its caption, and the class background.
 */
#include "user/nonclient.h"

#include <algorithm>

#include "gdi/internal.h"
#include "user/menu_internal.h"
#include "user/paint_internal.h"
#include "user/window_manager.h"
#include "w32/gdi.h"
#include "w32/user_draw.h"
#include "w32/wm.h"

namespace w32::user {

namespace {

// Works out where a window's frame, caption and close box lie, and uses that one geometry both to
// paint them and to find what the mouse is over. Painting writes straight into the window's
// surface, with a temporary DC only for the title text. Hit codes of the kind default_nchittest
// returns are what default_nc_mouse acts on: it opens the menu bar, drags the window in a modal
// loop, or turns a press and release on the close box into SC_CLOSE. Geometry is in window
// coordinates, mouse points in screen coordinates.
struct CaptionGeometry {
  RECT caption{};  // window coordinates
  RECT close{};
  bool has_caption = false;
  bool has_close = false;
};

// The first matching style wins, widest frame first. The order matters because WS_CAPTION includes
// the WS_BORDER and WS_DLGFRAME bits: a plain captioned window must get 3 pixels, not 1.
int frame_width(const Window& w) {
  if (w.style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if ((w.style & WS_DLGFRAME) || (w.ex_style & WS_EX_DLGMODALFRAME))
    return GetSystemMetrics(SM_CXDLGFRAME);
  if (w.style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

CaptionGeometry caption_of(const Window& w) {
  CaptionGeometry g;
  // WS_CAPTION is two bits, so the whole mask is compared; a window with only a border or only a
  // dialog frame has no caption.
  if ((w.style & WS_CAPTION) != WS_CAPTION) return g;
  int f = frame_width(w);
  int width = w.rect.right - w.rect.left;
  bool tool = (w.ex_style & WS_EX_TOOLWINDOW) != 0;
  int h = tool ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
  // The bottom stops one row short of the caption's height, leaving a separator line for
  // default_ncpaint. With a 4-pixel frame and a 19-pixel caption, the bar covers rows 4 to 21 and
  // the separator is row 22.
  g.caption = RECT{f, f, width - f, f + h - 1};
  g.has_caption = true;
  if (w.style & WS_SYSMENU) {
    int bw = (tool ? GetSystemMetrics(SM_CXSMSIZE) : GetSystemMetrics(SM_CXSIZE)) - 2;
    int bh = h - 5;
    // For a 200-pixel wide window with a sizing frame, caption.right is 196 and the box is 16 by
    // 14, so it spans x 178 to 194 and y 6 to 20.
    g.close = RECT{g.caption.right - 2 - bw, g.caption.top + 2, g.caption.right - 2,
                   g.caption.top + 2 + bh};
    g.has_close = true;
  }
  return g;
}

// Right and bottom are exclusive. Clipping comes first because rows are written through raw
// pointers, and a rectangle reaching past the surface would overwrite other memory.
void fill(gdi::Surface& s, RECT r, uint32_t c) {
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, s.width);
  r.bottom = std::min<LONG>(r.bottom, s.height);
  // A window narrower or lower than its frame parts leaves some of them inside out.
  if (r.left >= r.right || r.top >= r.bottom) return;
  for (int y = r.top; y < r.bottom; ++y) std::fill(s.row(y) + r.left, s.row(y) + r.right, c);
}

// Swaps a COLORREF (0x00BBGGRR) into the surface's 0x00RRGGBB order: pure red, 0x000000FF, becomes
// 0x00FF0000.
uint32_t sys(int index) {
  COLORREF c = GetSysColor(index);
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// A raised 3-D edge of the classic look, two pixels wide.
void raised_edge(gdi::Surface& s, RECT r, bool outer_light) {
  uint32_t light = sys(outer_light ? COLOR_3DLIGHT : COLOR_3DHILIGHT);
  uint32_t hilite = sys(COLOR_3DHILIGHT), shadow = sys(COLOR_3DSHADOW);
  uint32_t dark = sys(COLOR_3DDKSHADOW);
  // The light strips stop a pixel short at the far end, so the top right and bottom left corners
  // belong to the dark sides.
  fill(s, RECT{r.left, r.top, r.right - 1, r.top + 1}, light);
  fill(s, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, light);
  fill(s, RECT{r.left, r.bottom - 1, r.right, r.bottom}, dark);
  fill(s, RECT{r.right - 1, r.top, r.right, r.bottom}, dark);
  fill(s, RECT{r.left + 1, r.top + 1, r.right - 2, r.top + 2}, hilite);
  fill(s, RECT{r.left + 1, r.top + 1, r.left + 2, r.bottom - 2}, hilite);
  fill(s, RECT{r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, shadow);
  fill(s, RECT{r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, shadow);
}

// The same two rings as raised_edge with the dark colours at the top and left, so the inside looks
// pressed in.
void sunken_edge(gdi::Surface& s, RECT r) {
  uint32_t shadow = sys(COLOR_3DSHADOW), dark = sys(COLOR_3DDKSHADOW);
  uint32_t hilite = sys(COLOR_3DHILIGHT), light = sys(COLOR_3DLIGHT);
  fill(s, RECT{r.left, r.top, r.right - 1, r.top + 1}, shadow);
  fill(s, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, shadow);
  fill(s, RECT{r.left, r.bottom - 1, r.right, r.bottom}, hilite);
  fill(s, RECT{r.right - 1, r.top, r.right, r.bottom}, hilite);
  fill(s, RECT{r.left + 1, r.top + 1, r.right - 2, r.top + 2}, dark);
  fill(s, RECT{r.left + 1, r.top + 1, r.left + 2, r.bottom - 2}, dark);
  fill(s, RECT{r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, light);
  fill(s, RECT{r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, light);
}

void draw_close_box(gdi::Surface& s, RECT r, bool enabled) {
  fill(s, r, sys(COLOR_3DFACE));
  raised_edge(s, r, true);
  // The cross, two pixels thick, centred.
  int w = r.right - r.left, h = r.bottom - r.top;
  // A 16 by 14 box gives a cross of 6 rows, starting 5 pixels in and 4 down.
  int n = std::min(w, h) - 8;
  if (n < 3) return;
  int x0 = r.left + (w - n) / 2, y0 = r.top + (h - n) / 2;
  uint32_t ink = enabled ? sys(COLOR_BTNTEXT) : sys(COLOR_GRAYTEXT);
  for (int i = 0; i < n; ++i) {
    fill(s, RECT{x0 + i, y0 + i, x0 + i + 2, y0 + i + 1}, ink);
    fill(s, RECT{x0 + n - 1 - i - 1, y0 + i, x0 + n - i, y0 + i + 1}, ink);
  }
}

}  // namespace

// Tests run from the inside out and the first match wins. The close box must come before the
// caption, because it lies within the caption's rectangle.
LRESULT default_nchittest(HWND hwnd, POINT pt) {
  auto w = find(hwnd);
  if (!w) return HTNOWHERE;
  RECT wr = screen_rect(hwnd);
  if (!PtInRect(&wr, pt)) return HTNOWHERE;
  POINT local{pt.x - wr.left, pt.y - wr.top};
  if (PtInRect(&w->client, local)) return HTCLIENT;
  CaptionGeometry g = caption_of(*w);
  if (g.has_close && PtInRect(&g.close, local)) return HTCLOSE;
  if (g.has_caption && PtInRect(&g.caption, local)) return HTCAPTION;
  int f = frame_width(*w);
  int width = wr.right - wr.left, height = wr.bottom - wr.top;
  if (w->style & WS_THICKFRAME) {
    bool l = local.x < f, r = local.x >= width - f, t = local.y < f, b = local.y >= height - f;
    // Corners come before edges, since a corner point satisfies two edge tests and would otherwise
    // be reported as a single side.
    if (t && l) return HTTOPLEFT;
    if (t && r) return HTTOPRIGHT;
    if (b && l) return HTBOTTOMLEFT;
    if (b && r) return HTBOTTOMRIGHT;
    if (l) return HTLEFT;
    if (r) return HTRIGHT;
    if (t) return HTTOP;
    if (b) return HTBOTTOM;
  }
  // The menu bar is whatever lies between the caption and the client area. Without a caption,
  // g.caption is empty and its bottom is 0, so the strip starts at the window's top.
  if (w->menu && !w->parent && local.y < w->client.top && local.y >= g.caption.bottom)
    return HTMENU;
  return HTBORDER;
}

void default_ncpaint(HWND hwnd) {
  auto w = find(hwnd);
  if (!w) return;
  auto s = window_surface(hwnd);
  if (!s || s->width == 0 || s->height == 0) return;
  RECT all{0, 0, s->width, s->height};
  int f = frame_width(*w);
  bool active = GetActiveWindow() == hwnd;
  if ((w->style & WS_CAPTION) == WS_CAPTION || (w->style & WS_DLGFRAME) ||
      (w->style & WS_THICKFRAME) || (w->ex_style & WS_EX_DLGMODALFRAME)) {
    // The classic frame: a raised edge, then the face colour up to the client.
    fill(*s, RECT{0, 0, s->width, w->client.top}, sys(COLOR_3DFACE));
    // The strips go around the client area, so a frame repaint leaves the client's pixels alone.
    fill(*s, RECT{0, 0, w->client.left, s->height}, sys(COLOR_3DFACE));
    fill(*s, RECT{w->client.right, 0, s->width, s->height}, sys(COLOR_3DFACE));
    fill(*s, RECT{0, w->client.bottom, s->width, s->height}, sys(COLOR_3DFACE));
    // Drawn after the strips, which would cover it.
    raised_edge(*s, all, true);
  } else if (w->style & WS_BORDER) {
    uint32_t c = sys(COLOR_WINDOWFRAME);
    fill(*s, RECT{0, 0, s->width, 1}, c);
    fill(*s, RECT{0, s->height - 1, s->width, s->height}, c);
    fill(*s, RECT{0, 0, 1, s->height}, c);
    fill(*s, RECT{s->width - 1, 0, s->width, s->height}, c);
  }
  if (w->ex_style & WS_EX_CLIENTEDGE) {
    RECT e{w->client.left - 2, w->client.top - 2, w->client.right + 2, w->client.bottom + 2};
    // Scroll bars lie between the client area and its edge, so the sunken border is widened to
    // take them in.
    if (w->style & WS_VSCROLL) e.right += GetSystemMetrics(SM_CXVSCROLL);
    if (w->style & WS_HSCROLL) e.bottom += GetSystemMetrics(SM_CYHSCROLL);
    sunken_edge(*s, e);
  } else if (w->ex_style & WS_EX_STATICEDGE) {
    RECT e{w->client.left - 1, w->client.top - 1, w->client.right + 1, w->client.bottom + 1};
    fill(*s, RECT{e.left, e.top, e.right, e.top + 1}, sys(COLOR_3DSHADOW));
    fill(*s, RECT{e.left, e.top, e.left + 1, e.bottom}, sys(COLOR_3DSHADOW));
    fill(*s, RECT{e.left, e.bottom - 1, e.right, e.bottom}, sys(COLOR_3DHILIGHT));
    fill(*s, RECT{e.right - 1, e.top, e.right, e.bottom}, sys(COLOR_3DHILIGHT));
  }
  (void)f;
  CaptionGeometry g = caption_of(*w);
  if (g.has_caption) {
    fill(*s, g.caption, sys(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    fill(*s, RECT{g.caption.left, g.caption.bottom, g.caption.right, g.caption.bottom + 1},
         sys(COLOR_3DFACE));
    // Origin 0,0 keeps window coordinates, and clipping to the caption keeps a long title off the
    // frame.
    HDC dc = gdi::create_surface_dc(s, POINT{0, 0}, g.caption, hwnd);
    if (dc) {
      bool tool = (w->ex_style & WS_EX_TOOLWINDOW) != 0;
      HFONT font = CreateFontA(tool ? -11 : -11, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                               ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
      HGDIOBJ old = SelectObject(dc, font);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
      RECT tr = g.caption;
      tr.left += 3;
      if (g.has_close) tr.right = g.close.left - 2;
      std::string text;
      {
        // The title is copied under the lock, so the text drawing below runs without holding it.
        std::lock_guard<std::recursive_mutex> lk(state().mu);
        text = w->text;
      }
      DrawTextA(dc, text.c_str(), -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      // The font has to be out of the DC before it is deleted.
      SelectObject(dc, old);
      DeleteObject(font);
      gdi::destroy_surface_dc(dc);
    }
    if (g.has_close) draw_close_box(*s, g.close, !(w->cls->style & CS_NOCLOSE));
  }
  // Painted after the frame, whose face-colour strip would cover the bar.
  if (w->menu && !w->parent) w32::menus::paint_menu_bar(hwnd);
}

// Returns FALSE without a window, a DC or a class brush. When WM_ERASEBKGND is answered with zero,
// BeginPaint sets fErase to tell the painter that the background is still to do.
BOOL default_erase_background(HWND hwnd, HDC dc) {
  auto w = find(hwnd);
  if (!w || !dc || !w->cls->background) return FALSE;
  RECT c;
  GetClientRect(hwnd, &c);
  FillRect(dc, &c, w->cls->background);
  return TRUE;
}

namespace {

// The window whose close box took the last press, kept per thread; a release closes only that
// window.
thread_local HWND t_close_pressed = nullptr;

// Moves the window with the mouse until the button goes up: a modal loop, as the platform's.
void move_loop(HWND hwnd, POINT start) {
  RECT r0;
  GetWindowRect(hwnd, &r0);
  HWND parent = GetParent(hwnd);
  // A child is positioned in its parent's client coordinates, so its start rectangle is converted.
  // The style is checked too because GetParent also returns the owner of a popup.
  if (parent && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) {
    POINT p{r0.left, r0.top};
    ScreenToClient(parent, &p);
    OffsetRect(&r0, p.x - r0.left, p.y - r0.top);
  }
  // Capture keeps mouse moves coming once the cursor leaves the window; losing it also ends the
  // loop.
  SetCapture(hwnd);
  SendMessageA(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  // The release may come before the loop looks for it (a short click: both were queued
  // before the capture), as a non-client release, or only as the button's state: any ends it.
  const bool held = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
  // Counts only if the button was down at the start; otherwise a drag begun with the button state
  // already up would end at once.
  auto released = [&] { return held && !(GetAsyncKeyState(VK_LBUTTON) & 0x8000); };
  auto follow = [&] {
    POINT pt;
    GetCursorPos(&pt);
    // The position comes from the start rectangle plus the whole cursor travel, so skipped moves
    // add no error: left 100, pressed at 150, cursor at 180 gives 130.
    SetWindowPos(hwnd, nullptr, r0.left + pt.x - start.x, r0.top + pt.y - start.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  bool done = false;
  w32::wm::run_modal_loop(
      hwnd, [&] { return done || !IsWindow(hwnd) || GetCapture() != hwnd; },
      [&](MSG& m) {
        const bool up = m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP;
        if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE || up) {
          follow();
          if (up || released()) done = true;
          return true;
        }
        if (released()) {
          // Where the button went up (the cursor's place then) is where the window stays.
          follow();
          done = true;
        }
        return false;
      });
  // Another window may have taken the capture during the loop, and it must keep it.
  if (GetCapture() == hwnd) ReleaseCapture();
  // The window may have been destroyed while messages were being handled.
  if (IsWindow(hwnd)) SendMessageA(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace

// Returns true for the three messages it handles, with *result left at 0, and false for others.
bool default_nc_mouse(HWND hwnd, UINT msg, WPARAM hit, LPARAM lp, LRESULT* result) {
  *result = 0;
  // These macros keep the sign, so a point left of or above the screen's origin stays negative.
  POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  switch (msg) {
    case WM_NCLBUTTONDOWN:
      if (hit == HTMENU) {
        w32::menus::track_menu_bar(hwnd, pt);
        return true;
      }
      if (hit == HTCLOSE) {
        // A press is only remembered; the close waits for the release, so letting go over another
        // part of the frame cancels it.
        t_close_pressed = hwnd;
        return true;
      }
      if (hit == HTCAPTION) {
        // Activation happens here because move_loop moves the window with SWP_NOACTIVATE.
        SetActiveWindow(hwnd);
        move_loop(hwnd, pt);
        return true;
      }
      return true;
    case WM_NCLBUTTONUP:
      if (hit == HTCLOSE && t_close_pressed == hwnd) {
        // Cleared before the send, since handling SC_CLOSE can run code that comes back here on
        // the same thread.
        t_close_pressed = nullptr;
        SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, lp);
      }
      t_close_pressed = nullptr;
      return true;
    case WM_NCLBUTTONDBLCLK:
      return true;
  }
  return false;
}

}  // namespace w32::user
