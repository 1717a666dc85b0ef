/*
 * The tooltip control. The tools' windows pass it their mouse messages (TTM_RELAYEVENT, or a
 * subclass it installs with TTF_SUBCLASS); when the mouse rests on a tool for the initial
 * delay the tip asks for the text if it has none of its own, and pops up below and right of
 * the cursor without taking the activation. It goes when the mouse leaves the tool (noticed
 * by a short poll), on a click, or after the automatic pop delay.
 */
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "comctl/tooltips.h"
#include "user/internal.h"
#include "w32/commctrl.h"
#include "w32/resources.h"

namespace w32::comctl::tooltips {

namespace {

// SetTimer with an id already in use restarts that timer, so show and set_current can arm these
// again without killing them first. The leave timer repeats every 100 ms for as long as a tool
// under the mouse is current.
constexpr UINT_PTR kShowTimer = 1, kPopTimer = 2, kLeaveTimer = 3;

// A tool is identified by hwnd and id together. Its text has one of three sources, tried in the
// order callback, resource, text; set_text resets all three so that an old source can't show
// through.
struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  HINSTANCE hinst = nullptr;
  bool callback = false;
  UINT resource = 0;  // a string resource id, when the text is one
  std::string text;
  LPARAM lparam = 0;
};

struct State {
  HWND hwnd = nullptr;
  std::vector<Tool> tools;
  bool active = true;
  // An index into tools, -1 for none. Removing an earlier tool shifts it, so TTM_DELTOOLA has to
  // correct it.
  int current = -1;  // the tool under the mouse
  bool shown = false;
  bool suppressed = false;  // after a click, until the mouse moves to another tool
  // While set, the tip is placed at track_at, gets no pop timer, and is left alone by the leave
  // poll.
  bool tracking = false;
  POINT track_at{0, 0};
  // Milliseconds. WM_NCCREATE replaces these with values derived from the double-click time.
  UINT initial = 500, autopop = 5000, reshow = 100;
  COLORREF bk = CLR_DEFAULT, fg = CLR_DEFAULT;
  // Zero or less means one unwrapped line; a positive value is the width at which the text wraps.
  int max_width = -1;
  RECT margin{0, 0, 0, 0};
  HFONT font = nullptr;
  // The text as last shown. Painting uses this copy, so a repaint doesn't send the tool's window
  // another request.
  std::string showing;
};

// Null until WM_NCCREATE has stored the pointer and again once WM_NCDESTROY has cleared it;
// tooltip_proc falls back to default handling then.
State* state(HWND h) {
  return reinterpret_cast<State*>(GetWindowLongPtrA(h, 0));
}

// ---- subclassed tool windows (TTF_SUBCLASS) ----
struct Subclass {
  // The procedure that relay_proc replaced. One entry serves every tip that watches the window, so
  // the window is subclassed only once.
  WNDPROC original = nullptr;
  std::vector<HWND> tips;
};
// Allocated once and never freed, so a message handled during process exit still finds a live
// mutex. The map below is kept the same way.
std::mutex& sub_mutex() {
  static auto* m = new std::mutex;
  return *m;
}
std::map<HWND, Subclass>& subclassed() {
  static auto* m = new std::map<HWND, Subclass>;
  return *m;
}

// Copies the entry under the lock and sends only after releasing it: a tip's handling can lead
// back to subclass or unsubclass_all, and locking this non-recursive mutex twice on one thread
// would hang.
LRESULT CALLBACK relay_proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  WNDPROC original = nullptr;
  std::vector<HWND> tips;
  {
    std::lock_guard<std::mutex> g(sub_mutex());
    auto it = subclassed().find(h);
    if (it == subclassed().end()) return DefWindowProcA(h, msg, w, l);
    original = it->second.original;
    tips = it->second.tips;
    // The window's last message. The entry goes now, so a later window that gets the same handle
    // starts afresh; the copies above still serve this call.
    if (msg == WM_NCDESTROY) subclassed().erase(it);
  }
  if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_NCMOUSEMOVE) {
    MSG m{};
    m.hwnd = h;
    m.message = msg;
    m.wParam = w;
    m.lParam = l;
    GetCursorPos(&m.pt);
    for (HWND t : tips)
      if (IsWindow(t)) SendMessageA(t, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
  }
  // Restored only while relay_proc is still the outermost procedure. If someone subclassed the
  // window later, writing here would cut their procedure out of the chain.
  if (msg == WM_NCDESTROY &&
      GetWindowLongPtrA(h, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(relay_proc))
    SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
  return CallWindowProcA(original, h, msg, w, l);
}

void subclass(HWND tool_window, HWND tip) {
  if (!IsWindow(tool_window)) return;
  std::lock_guard<std::mutex> g(sub_mutex());
  auto& entry = subclassed()[tool_window];
  // Installed only the first time. A second installation would record relay_proc as its own
  // original, and the call at its end would recurse without end. Holding the lock makes a message
  // arriving on another thread wait until the original is stored.
  if (!entry.original)
    entry.original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(tool_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(relay_proc)));
  if (std::find(entry.tips.begin(), entry.tips.end(), tip) == entry.tips.end())
    entry.tips.push_back(tip);
}

void unsubclass_all(HWND tip) {
  std::lock_guard<std::mutex> g(sub_mutex());
  for (auto it = subclassed().begin(); it != subclassed().end();) {
    auto& tips = it->second.tips;
    tips.erase(std::remove(tips.begin(), tips.end(), tip), tips.end());
    // With no tips left the entry can go only if relay_proc is still outermost. Otherwise the
    // later procedure goes on calling relay_proc, which needs the entry to find the original.
    if (tips.empty() &&
        GetWindowLongPtrA(it->first, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(relay_proc)) {
      SetWindowLongPtrA(it->first, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.original));
      it = subclassed().erase(it);
    } else {
      ++it;
    }
  }
}

// ---- tools ----
HWND window_of(const Tool& t) {
  // The window whose mouse messages count for the tool: the tool itself with TTF_IDISHWND, else
  // its owner. Notifications go to t.hwnd in both cases.
  return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd;
}

int find_tool(const State& s, HWND hwnd, UINT_PTR id) {
  for (size_t i = 0; i < s.tools.size(); ++i)
    if (s.tools[i].hwnd == hwnd && s.tools[i].id == id) return static_cast<int>(i);
  return -1;
}

// The tool at a point of a window's client area.
int tool_at(const State& s, HWND hwnd, POINT p) {
  // The first match wins, so where rectangles overlap the tool added earlier is found. PtInRect
  // leaves out the right and bottom edges: a rectangle from 0 to 24 contains x = 23 but not 24.
  for (size_t i = 0; i < s.tools.size(); ++i) {
    const Tool& t = s.tools[i];
    // Tracking tools don't answer to the mouse; TTM_TRACKACTIVATE shows them.
    if (t.flags & TTF_TRACK) continue;
    if (t.flags & TTF_IDISHWND) {
      if (reinterpret_cast<HWND>(t.id) == hwnd) return static_cast<int>(i);
    } else if (t.hwnd == hwnd && PtInRect(&t.rect, p)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void set_text(Tool& t, const TOOLINFOA& ti) {
  // The callback marker is a special pointer value, not an address, so it must be recognised
  // before anything reads through lpszText. A null pointer leaves the text empty, and show puts up
  // no tip for an empty text.
  t.callback = ti.lpszText == LPSTR_TEXTCALLBACKA;
  t.resource = 0;
  t.text.clear();
  if (t.callback) return;
  if (ti.lpszText && IS_INTRESOURCE(ti.lpszText))
    t.resource = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(ti.lpszText));
  else if (ti.lpszText)
    t.text = ti.lpszText;
}

Tool from_info(const TOOLINFOA& ti) {
  Tool t;
  t.flags = ti.uFlags;
  t.hwnd = ti.hwnd;
  t.id = ti.uId;
  t.rect = ti.rect;
  t.hinst = ti.hinst;
  set_text(t, ti);
  // A caller built with the older, shorter structure has no lParam member; reading it would run
  // past the caller's memory. to_info has the same test for writing.
  if (ti.cbSize > TTTOOLINFOA_V1_SIZE) t.lparam = ti.lParam;
  return t;
}

// Leaves lpszText untouched; the TTM_GETTOOLINFOA and TTM_GETTEXTA handler deals with the text
// itself.
void to_info(const Tool& t, TOOLINFOA& ti) {
  ti.uFlags = t.flags;
  ti.hwnd = t.hwnd;
  ti.uId = t.id;
  ti.rect = t.rect;
  ti.hinst = t.hinst;
  if (ti.cbSize > TTTOOLINFOA_V1_SIZE) ti.lParam = t.lparam;
}

void copy_text(const std::string& text, LPSTR out) {
  // The caller's lpszText may hold the callback marker or a resource id instead of a buffer, and
  // writing to either would fault.
  if (!out || out == LPSTR_TEXTCALLBACKA || IS_INTRESOURCE(out)) return;
  // The platform's callers give an 80-character buffer.
  size_t n = std::min<size_t>(text.size(), 79);
  // A text of 100 characters is cut to its first 79, and the terminator goes into out[79].
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

// A string that can't be loaded comes back empty, which show treats as no tip.
std::string resource_text(HINSTANCE inst, UINT id) {
  char buf[512];
  int n = LoadStringA(inst, id, buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// The tool's text, asking its window when it has none of its own.
std::string text_of(State& s, int i) {
  Tool& t = s.tools[static_cast<size_t>(i)];
  if (!t.callback) return t.resource ? resource_text(t.hinst, t.resource) : t.text;
  NMTTDISPINFOA di{};
  di.hdr.hwndFrom = s.hwnd;
  di.hdr.idFrom = t.id;
  di.hdr.code = TTN_GETDISPINFOA;
  di.uFlags = t.flags;
  di.lParam = t.lparam;
  HWND to = t.hwnd;
  // The window answering may add or remove tools and so move the vector's storage. That is why t
  // isn't used after this call and the index is tested again before the answer is stored.
  SendMessageA(to, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&di));
  std::string text;
  if (di.lpszText && di.lpszText != LPSTR_TEXTCALLBACKA && IS_INTRESOURCE(di.lpszText))
    text = resource_text(di.hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(di.lpszText)));
  else if (di.lpszText && di.lpszText != LPSTR_TEXTCALLBACKA)
    text = di.lpszText;
  else
    text = std::string(di.szText, strnlen(di.szText, sizeof di.szText));
  // The tool's window may have gone while it answered.
  if (i < static_cast<int>(s.tools.size()) && (di.uFlags & TTF_DI_SETITEM)) {
    // The window asked for its answer to be kept: with callback off, later calls return the stored
    // text without asking.
    s.tools[static_cast<size_t>(i)].callback = false;
    s.tools[static_cast<size_t>(i)].text = text;
  }
  return text;
}

// CLR_DEFAULT is resolved at each use, so a changed system colour shows at the next paint.
COLORREF bk_of(const State& s) {
  return s.bk == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : s.bk;
}
COLORREF fg_of(const State& s) {
  return s.fg == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : s.fg;
}

SIZE text_size(State& s, const std::string& text) {
  HDC dc = GetDC(s.hwnd);
  HGDIOBJ old = SelectObject(dc, s.font);
  RECT r{0, 0, s.max_width > 0 ? s.max_width : 10000, 0};
  // DT_CALCRECT measures without drawing. Font and wrapping must agree with paint, or the text
  // would break differently from the size computed here.
  UINT fmt = DT_CALCRECT | DT_NOPREFIX | (s.max_width > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, fmt);
  SelectObject(dc, old);
  ReleaseDC(s.hwnd, dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

void notify_tool(State& s, int i, UINT code) {
  if (i < 0 || i >= static_cast<int>(s.tools.size())) return;
  NMHDR nm{s.hwnd, s.tools[static_cast<size_t>(i)].id, code};
  SendMessageA(s.tools[static_cast<size_t>(i)].hwnd, WM_NOTIFY, nm.idFrom,
               reinterpret_cast<LPARAM>(&nm));
}

// Clears shown before the notification, so a hide called from the TTN_POP handler returns early.
// The notification names s.current, so callers must hide before they change it.
void hide(State& s) {
  KillTimer(s.hwnd, kPopTimer);
  if (!s.shown) return;
  s.shown = false;
  ShowWindow(s.hwnd, SW_HIDE);
  notify_tool(s, s.current, TTN_POP);
}

void show(State& s, int i) {
  KillTimer(s.hwnd, kShowTimer);
  if (!s.active || i < 0 || i >= static_cast<int>(s.tools.size())) return;
  // Kept apart because text_of runs the tool window's code, which may destroy the tip; s can't be
  // read to find that out.
  HWND self = s.hwnd;
  std::string text = text_of(s, i);
  if (!IsWindow(self) || i >= static_cast<int>(s.tools.size())) return;
  if (text.empty()) {
    hide(s);
    return;
  }
  s.showing = text;
  SetWindowTextA(s.hwnd, text.c_str());
  SIZE t = text_size(s, text);
  // Leaves 4 pixels at each side and 2 above and below, which paint takes off again. A text of 100
  // by 13 without margins gives a window of 108 by 17.
  int w = t.cx + 8 + s.margin.left + s.margin.right;
  int h = t.cy + 4 + s.margin.top + s.margin.bottom;
  const Tool& tool = s.tools[static_cast<size_t>(i)];
  POINT at;
  if (s.tracking) {
    at = s.track_at;
  } else if (tool.flags & TTF_CENTERTIP) {
    RECT r = tool.rect;
    if (tool.flags & TTF_IDISHWND) GetClientRect(window_of(tool), &r);
    // For a rectangle from 10 to 34 with bottom 22, in a window whose client area starts at (200,
    // 100), the middle is (222, 122) on screen; a tip 108 wide goes to (168, 124).
    POINT mid{(r.left + r.right) / 2, r.bottom};
    ClientToScreen(window_of(tool), &mid);
    at = POINT{mid.x - w / 2, mid.y + 2};
  } else {
    // Below the cursor, clear of the arrow's picture.
    GetCursorPos(&at);
    at.y += GetSystemMetrics(SM_CYCURSOR) * 2 / 3;
  }
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // Keeps the right edge on the screen, then the left, which wins if the tip is wider than the
  // screen. At width 1920 a tip of 108 wanted at 1900 moves to 1812.
  at.x = std::max<LONG>(0, std::min<LONG>(at.x, sw - w));
  // Flips the tip above the cursor when it would pass the bottom. On a screen 1080 high with a
  // 32-pixel cursor at y = 1070, at.y is 1091; a tip 17 high moves to 1042 and ends at 1059.
  if (at.y + h > sh) at.y = std::max<LONG>(0, at.y - h - GetSystemMetrics(SM_CYCURSOR));
  SetWindowPos(s.hwnd, HWND_TOPMOST, at.x, at.y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(s.hwnd, nullptr, TRUE);
  s.shown = true;
  notify_tool(s, i, TTN_SHOW);
  // Showing again restarts the full pop delay.
  if (!s.tracking) SetTimer(s.hwnd, kPopTimer, s.autopop, nullptr);
}

void set_current(State& s, int t) {
  // Moves within one tool end here, so the initial delay counts from entering the tool, not from
  // the last movement, and a click's suppression lasts.
  if (t == s.current) return;
  // Read before hide clears it: it decides below between the short reshow delay, for going from
  // one tool's tip to the next, and the initial one.
  bool was_shown = s.shown;
  hide(s);
  s.current = t;
  s.suppressed = false;
  KillTimer(s.hwnd, kShowTimer);
  if (t < 0) {
    KillTimer(s.hwnd, kLeaveTimer);
    return;
  }
  SetTimer(s.hwnd, kShowTimer, was_shown ? s.reshow : s.initial, nullptr);
  SetTimer(s.hwnd, kLeaveTimer, 100, nullptr);
}

void relay(State& s, const MSG* m) {
  if (!m || !IsWindow(m->hwnd)) return;
  switch (m->message) {
    case WM_MOUSEMOVE: {
      POINT p{GET_X_LPARAM(m->lParam), GET_Y_LPARAM(m->lParam)};
      // The point is in client coordinates of the message's window, as the tools' rectangles are.
      // Off every tool, tool_at gives -1, which ends the current one.
      set_current(s, tool_at(s, m->hwnd, p));
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      hide(s);
      KillTimer(s.hwnd, kShowTimer);
      // KillTimer doesn't remove a WM_TIMER already posted, so the timer handler tests this flag
      // too.
      s.suppressed = true;
      break;
  }
}

// Whether the mouse is still on the current tool.
bool still_over(const State& s) {
  if (s.current < 0 || s.current >= static_cast<int>(s.tools.size())) return false;
  const Tool& t = s.tools[static_cast<size_t>(s.current)];
  POINT p;
  GetCursorPos(&p);
  HWND w = window_of(t);
  HWND under = WindowFromPoint(p);
  // The tip's own window counts as the tool, so a tip lying under the cursor isn't taken down by
  // the poll.
  if (under == s.hwnd) return true;
  if (under != w) return false;
  if (t.flags & TTF_IDISHWND) return true;
  ScreenToClient(w, &p);
  return PtInRect(&t.rect, p) != FALSE;
}

void paint(State& s, HDC dc) {
  RECT r;
  GetClientRect(s.hwnd, &r);
  HBRUSH bk = CreateSolidBrush(bk_of(s));
  FillRect(dc, &r, bk);
  DeleteObject(bk);
  FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
  HGDIOBJ old = SelectObject(dc, s.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, fg_of(s));
  RECT tr{r.left + 4 + s.margin.left, r.top + 2 + s.margin.top, r.right - 4 - s.margin.right,
          r.bottom - 2 - s.margin.bottom};
  UINT fmt = DT_NOPREFIX | (s.max_width > 0 ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER);
  DrawTextA(dc, s.showing.c_str(), static_cast<int>(s.showing.size()), &tr, fmt);
  SelectObject(dc, old);
}

LRESULT CALLBACK tooltip_proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  State* s = state(hwnd);
  if (msg == WM_NCCREATE) {
    s = new State;
    s->hwnd = hwnd;
    s->font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // A double-click time of 500 gives 500 ms to show, 5000 to pop and 100 to reshow.
    s->initial = GetDoubleClickTime();
    s->autopop = s->initial * 10;
    s->reshow = s->initial / 5;
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(s));
    return DefWindowProcA(hwnd, msg, w, l);
  }
  if (!s) return DefWindowProcA(hwnd, msg, w, l);
  // Meaningful only for messages that carry a TOOLINFOA; for others l is something else and ti
  // must not be read.
  auto* ti = reinterpret_cast<TOOLINFOA*>(l);
  switch (msg) {
    case WM_DESTROY:
      KillTimer(hwnd, kShowTimer);
      KillTimer(hwnd, kPopTimer);
      KillTimer(hwnd, kLeaveTimer);
      // Detached while the state still exists; WM_NCDESTROY frees it afterwards.
      unsubclass_all(hwnd);
      return 0;
    case WM_NCDESTROY:
      // Cleared before the delete so that state() can't hand out the freed pointer.
      SetWindowLongPtrA(hwnd, 0, 0);
      delete s;
      return DefWindowProcA(hwnd, msg, w, l);
    case WM_NCHITTEST:
      // Lets the mouse through to windows of the same thread beneath the tip.
      return HTTRANSPARENT;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
      hide(*s);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      paint(*s, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // paint fills the whole client area, so erasing first would only flicker.
      return 1;
    case WM_TIMER:
      if (w == kShowTimer) {
        // Timers repeat until killed; this one must fire once.
        KillTimer(hwnd, kShowTimer);
        if (!s->suppressed && still_over(*s)) show(*s, s->current);
      } else if (w == kPopTimer) {
        hide(*s);
      } else if (w == kLeaveTimer && !s->tracking && !still_over(*s)) {
        set_current(*s, -1);
      }
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(w);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);

    case TTM_ACTIVATE:
      s->active = w != 0;
      if (!s->active) hide(*s);
      return 0;
    case TTM_SETDELAYTIME: {
      // Only the low word counts, read as signed: 0xFFFF becomes -1, which selects the default
      // derived from the double-click time.
      int ms = static_cast<short>(LOWORD(l));
      UINT base = GetDoubleClickTime();
      switch (w) {
        case TTDT_AUTOMATIC: {
          UINT t = ms < 0 ? base : static_cast<UINT>(ms);
          s->initial = t;
          s->autopop = t * 10;
          s->reshow = t / 5;
          break;
        }
        case TTDT_INITIAL:
          s->initial = ms < 0 ? base : static_cast<UINT>(ms);
          break;
        case TTDT_AUTOPOP:
          s->autopop = ms < 0 ? base * 10 : static_cast<UINT>(ms);
          break;
        case TTDT_RESHOW:
          s->reshow = ms < 0 ? base / 5 : static_cast<UINT>(ms);
          break;
      }
      return 0;
    }
    case TTM_GETDELAYTIME:
      return w == TTDT_AUTOPOP ? s->autopop : w == TTDT_RESHOW ? s->reshow : s->initial;
    case TTM_ADDTOOLA: {
      if (!ti) return FALSE;
      int i = find_tool(*s, ti->hwnd, ti->uId);
      Tool t = from_info(*ti);
      // A known pair of window and id is replaced in place, so s->current keeps its meaning.
      if (i >= 0)
        s->tools[static_cast<size_t>(i)] = t;
      else
        s->tools.push_back(t);
      if (t.flags & TTF_SUBCLASS) subclass(window_of(t), hwnd);
      return TRUE;
    }
    case TTM_DELTOOLA: {
      if (!ti) return 0;
      int i = find_tool(*s, ti->hwnd, ti->uId);
      if (i < 0) return 0;
      // Done before the erase, while the index still names this tool and TTN_POP can carry its id.
      // Afterwards later indices move down: with current 3, removing tool 1 makes it 2.
      if (i == s->current) set_current(*s, -1);
      s->tools.erase(s->tools.begin() + i);
      if (s->current > i) --s->current;
      return 0;
    }
    case TTM_NEWTOOLRECTA: {
      if (!ti) return 0;
      int i = find_tool(*s, ti->hwnd, ti->uId);
      if (i >= 0) s->tools[static_cast<size_t>(i)].rect = ti->rect;
      return 0;
    }
    case TTM_GETTOOLINFOA:
    case TTM_GETTEXTA: {
      if (!ti) return FALSE;
      int i = find_tool(*s, ti->hwnd, ti->uId);
      if (i < 0) return FALSE;
      const Tool& t = s->tools[static_cast<size_t>(i)];
      if (msg == TTM_GETTOOLINFOA) to_info(t, *ti);
      if (t.callback) {
        if (msg == TTM_GETTOOLINFOA) ti->lpszText = LPSTR_TEXTCALLBACKA;
      } else {
        copy_text(t.resource ? resource_text(t.hinst, t.resource) : t.text, ti->lpszText);
      }
      return TRUE;
    }
    case TTM_SETTOOLINFOA: {
      if (!ti) return 0;
      int i = find_tool(*s, ti->hwnd, ti->uId);
      if (i >= 0) s->tools[static_cast<size_t>(i)] = from_info(*ti);
      return 0;
    }
    case TTM_UPDATETIPTEXTA: {
      if (!ti) return 0;
      int i = find_tool(*s, ti->hwnd, ti->uId);
      if (i < 0) return 0;
      set_text(s->tools[static_cast<size_t>(i)], *ti);
      // The new text may need another size, so the tip is measured and placed afresh.
      if (s->shown && i == s->current) show(*s, i);
      return 0;
    }
    case TTM_HITTESTA: {
      // This message carries a different structure, so l is read anew here instead of through ti.
      auto* ht = reinterpret_cast<TTHITTESTINFOA*>(l);
      if (!ht) return FALSE;
      int i = tool_at(*s, ht->hwnd, ht->pt);
      if (i < 0) return FALSE;
      if (ht->ti.cbSize >= TTTOOLINFOA_V1_SIZE) to_info(s->tools[static_cast<size_t>(i)], ht->ti);
      return TRUE;
    }
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(s->tools.size());
    case TTM_ENUMTOOLSA:
      if (!ti || w >= s->tools.size()) return FALSE;
      to_info(s->tools[w], *ti);
      return TRUE;
    case TTM_GETCURRENTTOOLA:
      if (s->current < 0 || !s->shown) return FALSE;
      if (ti) to_info(s->tools[static_cast<size_t>(s->current)], *ti);
      return TRUE;
    case TTM_WINDOWFROMPOINT:
      return l ? reinterpret_cast<LRESULT>(WindowFromPoint(*reinterpret_cast<POINT*>(l))) : 0;
    case TTM_RELAYEVENT:
      relay(*s, reinterpret_cast<const MSG*>(l));
      return 0;
    case TTM_TRACKACTIVATE: {
      if (!ti) return 0;
      int i = find_tool(*s, ti->hwnd, ti->uId);
      if (w && i >= 0) {
        // Set before show, which reads it to use track_at and skip the pop timer. Bypassing
        // set_current also avoids starting the show and leave timers.
        s->tracking = true;
        s->current = i;
        show(*s, i);
      } else {
        hide(*s);
        s->tracking = false;
      }
      return 0;
    }
    case TTM_TRACKPOSITION:
      s->track_at = POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      // Without a visible tip the point is only stored, for the next show to use.
      if (s->tracking && s->shown)
        SetWindowPos(hwnd, HWND_TOPMOST, s->track_at.x, s->track_at.y, 0, 0,
                     SWP_NOSIZE | SWP_NOACTIVATE);
      return 0;
    case TTM_SETTIPBKCOLOR:
      s->bk = static_cast<COLORREF>(w);
      return 0;
    case TTM_SETTIPTEXTCOLOR:
      s->fg = static_cast<COLORREF>(w);
      return 0;
    case TTM_GETTIPBKCOLOR:
      return bk_of(*s);
    case TTM_GETTIPTEXTCOLOR:
      return fg_of(*s);
    case TTM_SETMAXTIPWIDTH: {
      int old = s->max_width;
      // Takes effect at the next show; a visible tip keeps its size until then.
      s->max_width = static_cast<int>(l);
      return old;
    }
    case TTM_GETMAXTIPWIDTH:
      return s->max_width;
    case TTM_SETMARGIN:
      if (l) s->margin = *reinterpret_cast<RECT*>(l);
      return 0;
    case TTM_GETMARGIN:
      if (l) *reinterpret_cast<RECT*>(l) = s->margin;
      return 0;
    case TTM_POP:
      hide(*s);
      return 0;
    case TTM_UPDATE:
      // Goes through text_of again, so a callback tool is asked for its text anew.
      if (s->shown) show(*s, s->current);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, w, l);
}

}  // namespace

void register_class() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_SAVEBITS | CS_GLOBALCLASS;
  wc.lpfnWndProc = tooltip_proc;
  // Room for the State pointer. Extra bytes start as zero, which state() returns as null before
  // WM_NCCREATE.
  wc.cbWndExtra = sizeof(void*);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = TOOLTIPS_CLASSA;
  w32::user::register_system_class(wc);
}

}  // namespace w32::comctl::tooltips
