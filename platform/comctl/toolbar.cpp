/*
 * The toolbar control: its window procedure, its layout and the TB_* messages that build and query
 * the buttons. Layout is one row from the left (a button with TBSTATE_WRAP starts a new row);
 * buttons are as wide as the toolbar's button size, kept within the TB_SETBUTTONWIDTH range,
 * plus the arrow part of a drop-down button when the toolbar draws arrows.
 */
#include <algorithm>
#include <cstring>

#include "comctl/image_list.h"
#include "comctl/toolbar.h"
#include "user/internal.h"
#include "w32/resources.h"

namespace w32::comctl::toolbar {

// Null outside the span from WM_NCCREATE to WM_NCDESTROY; toolbar_proc checks for it before
// touching the state.
State* state(HWND hwnd) {
  return reinterpret_cast<State*>(GetWindowLongPtrA(hwnd, 0));
}

// The window set with TB_SETPARENT gets the notifications; without one they go to the real parent.
HWND notify_target(const State& s) {
  return s.notify ? s.notify : GetParent(s.hwnd);
}

DWORD style_of(const State& s) {
  return static_cast<DWORD>(GetWindowLongA(s.hwnd, GWL_STYLE));
}

// Completes the header and sends it synchronously. When hdr belongs to a larger structure such as
// NMTOOLBARA it must be the first member, because the receiver casts the header's address back to
// that structure. Without a target the answer is 0.
LRESULT notify(State& s, NMHDR& hdr, UINT code) {
  hdr.hwndFrom = s.hwnd;
  hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(s.hwnd));
  hdr.code = code;
  HWND target = notify_target(s);
  return target ? SendMessageA(target, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) : 0;
}

// A limit of 0 means none, and the maximum wins if the two conflict. The arrow is added after the
// limits: a 60-pixel drop-down button with a maximum of 50 ends up 50 + kDropArrowWidth wide.
int button_width(const State& s, const Button& b) {
  int w = b.cx > 0 ? b.cx : s.button_cx;
  if (s.min_width > 0 && w < s.min_width) w = s.min_width;
  if (s.max_width > 0 && w > s.max_width) w = s.max_width;
  if ((b.style & BTNS_DROPDOWN) && (s.ex_style & TBSTYLE_EX_DRAWDDARROWS) &&
      !(b.style & BTNS_WHOLEDROPDOWN))
    w += kDropArrowWidth;
  return w;
}

// A separator has no picture, so its image field holds its width instead; zero or less means 8
// pixels.
static int separator_width(const Button& b) {
  return b.image > 0 ? b.image : 8;
}

// Removes by the recorded ids and not by the current buttons, since a button may have been deleted
// or given another command since it was registered. tool_ids must therefore list just what the
// present tooltip was given.
static void sync_tools(State& s) {
  if (!s.tooltip) return;
  for (int id : s.tool_ids) {
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = s.hwnd;
    ti.uId = static_cast<UINT_PTR>(id);
    SendMessageA(s.tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  }
  s.tool_ids.clear();
  for (const Button& b : s.buttons) {
    if ((b.style & TBSTYLE_SEP) || (b.state & TBSTATE_HIDDEN)) continue;
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = s.hwnd;
    ti.uId = static_cast<UINT_PTR>(b.command);
    ti.rect = b.rect;
    // The tooltip asks this window for the text when it needs it, and toolbar_proc passes that
    // WM_NOTIFY on to the notify target.
    ti.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(s.tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    s.tool_ids.push_back(b.command);
  }
}

// Recomputes each button's rectangle, on which hit testing, tooltips and sizing rely. Call it
// after any change to the buttons' order, widths, visibility or to a style that affects them.
void relayout(State& s) {
  DWORD style = style_of(s);
  int top = (style & CCS_NODIVIDER) ? 0 : 2;
  int x = s.indent, y = top;
  RECT client;
  GetClientRect(s.hwnd, &client);
  for (size_t i = 0; i < s.buttons.size(); ++i) {
    Button& b = s.buttons[i];
    if (b.state & TBSTATE_HIDDEN) {
      // A hidden button takes no room but gets an empty rectangle at the current position, so no
      // stale one is left behind.
      b.rect = RECT{x, y, x, y};
      continue;
    }
    int w = (b.style & TBSTYLE_SEP) ? separator_width(b) : button_width(s, b);
    // A wrapping toolbar starts a new row where a button would not fit.
    if ((style & TBSTYLE_WRAPABLE) && x > s.indent && x + w > client.right && client.right > 0) {
      // With a client width of 100 and buttons of 24, four fit in 96 pixels and the fifth starts a
      // row. The x > s.indent test keeps a button wider than the bar from leaving an empty row
      // before it, and a window without width does not wrap at all.
      x = s.indent;
      y += s.button_cy;
    }
    b.rect = RECT{x, y, x + w, y + s.button_cy};
    x += w;
    // The button carrying the flag stays in its row; the next one moves down. A wrapping separator
    // also adds its width as vertical space: with buttons 22 high and the default 8, the next row
    // starts 30 lower.
    if (b.state & TBSTATE_WRAP) {
      x = s.indent;
      y += s.button_cy + ((b.style & TBSTYLE_SEP) ? separator_width(b) : 0);
    }
  }
  // The tools copy the buttons' rectangles, so they can only be registered once the loop has
  // placed them all.
  sync_tools(s);
  InvalidateRect(s.hwnd, nullptr, TRUE);
}

// Separators are found too; callers must check the style. PtInRect leaves out the right and bottom
// edges, so a point on the border of two neighbours belongs to the second one only.
int hit_test(const State& s, POINT p) {
  for (size_t i = 0; i < s.buttons.size(); ++i) {
    const Button& b = s.buttons[i];
    if (b.state & TBSTATE_HIDDEN) continue;
    if (PtInRect(&b.rect, p)) return static_cast<int>(i);
  }
  return -1;
}

// Returns the first match, or -1. Separators take part in the search, so one that shares a
// button's command and stands before it is the one found.
int index_of(const State& s, int command) {
  for (size_t i = 0; i < s.buttons.size(); ++i)
    if (s.buttons[i].command == command) return static_cast<int>(i);
  return -1;
}

namespace {

// Measured from the client origin, so the indent and the space above the first row are included.
// Without visible buttons it is 0 x 0.
SIZE max_size(const State& s) {
  SIZE sz{0, 0};
  for (const Button& b : s.buttons) {
    if (b.state & TBSTATE_HIDDEN) continue;
    sz.cx = std::max<LONG>(sz.cx, b.rect.right);
    sz.cy = std::max<LONG>(sz.cy, b.rect.bottom);
  }
  return sz;
}

void auto_size(State& s) {
  DWORD style = style_of(s);
  if (style & CCS_NORESIZE) return;
  HWND parent = GetParent(s.hwnd);
  if (!parent) return;
  RECT pc;
  GetClientRect(parent, &pc);
  SIZE need = max_size(s);
  // One row is the least, so an empty toolbar still gets a usable height. With the divider, a row
  // of 22 ends at 24 and gets 2 more below, 26 in all; with CCS_NODIVIDER it is 22.
  int h = std::max<LONG>(need.cy, s.button_cy + ((style & CCS_NODIVIDER) ? 0 : 2)) +
          ((style & CCS_NODIVIDER) ? 0 : 2);
  RECT wr;
  GetWindowRect(s.hwnd, &wr);
  POINT at{wr.left, wr.top};
  ScreenToClient(parent, &at);
  int x = 0, y = at.y;
  if (!(style & CCS_NOPARENTALIGN)) y = ((style & CCS_BOTTOM) == CCS_BOTTOM) ? pc.bottom - h : 0;
  if (style & CCS_NOMOVEY) y = at.y;
  SetWindowPos(s.hwnd, nullptr, x, y, pc.right - pc.left, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void create_tooltip(State& s) {
  HWND owner = GetAncestor(s.hwnd, GA_ROOT);
  s.tooltip = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSA, nullptr,
                              WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, owner ? owner : s.hwnd, nullptr,
                              nullptr, nullptr);
  // Marks the tooltip as the toolbar's own, to be destroyed with it. One passed in through
  // TB_SETTOOLTIPS is left to its owner.
  s.own_tooltip = s.tooltip != nullptr;
}

LRESULT CALLBACK toolbar_proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  State* s = state(hwnd);
  if (msg == WM_NCCREATE) {
    s = new State;
    s->hwnd = hwnd;
    s->font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(s));
    return DefWindowProcA(hwnd, msg, w, l);
  }
  if (!s) return DefWindowProcA(hwnd, msg, w, l);
  switch (msg) {
    case WM_CREATE:
      if (style_of(*s) & TBSTYLE_TOOLTIPS) create_tooltip(*s);
      return 0;
    case WM_DESTROY:
      // The tooltip is owned by the top-level window and may already have gone with it, hence the
      // IsWindow test.
      if (s->own_tooltip && IsWindow(s->tooltip)) DestroyWindow(s->tooltip);
      s->tooltip = nullptr;
      if (s->leave_timer) KillTimer(hwnd, kLeaveTimer);
      return 0;
    case WM_NCDESTROY:
      // Only the list the toolbar made itself is freed; lists set by TB_SETIMAGELIST and its
      // relatives stay with the caller. This waits until the last message because the state is in
      // use up to then.
      if (s->own_images) ImageList_Destroy(s->own_images);
      SetWindowLongPtrA(hwnd, 0, 0);
      delete s;
      return DefWindowProcA(hwnd, msg, w, l);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // A nonzero w is a DC to draw into. The whole client area is painted then, and BeginPaint
      // and EndPaint must both be left out.
      HDC dc = w ? reinterpret_cast<HDC>(w) : BeginPaint(hwnd, &ps);
      RECT area;
      if (w)
        GetClientRect(hwnd, &area);
      else
        area = ps.rcPaint;
      paint(*s, dc, area);
      if (!w) EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      erase(*s, reinterpret_cast<HDC>(w));
      return 1;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_CAPTURECHANGED:
      return on_mouse(*s, msg, w, l);
    case WM_TIMER:
      if (w == kLeaveTimer) {
        on_leave_timer(*s);
        return 0;
      }
      break;
    case WM_NOTIFY: {
      // The tooltip asks its tools' window; the toolbar's parent knows the texts.
      auto* nm = reinterpret_cast<NMHDR*>(l);
      if (nm && nm->hwndFrom == s->tooltip) {
        HWND target = notify_target(*s);
        return target ? SendMessageA(target, WM_NOTIFY, w, l) : 0;
      }
      return 0;
    }
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(w);
      if (l) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_STYLECHANGED:
      relayout(*s);
      return 0;
    case WM_SIZE:
      // Only a wrapping toolbar places its buttons by the client width.
      if (style_of(*s) & TBSTYLE_WRAPABLE) relayout(*s);
      return 0;

    case TB_BUTTONSTRUCTSIZE:
      // A size too small to cover the fields before dwData is ignored. The accepted size limits
      // how much TB_GETBUTTON writes to the caller's structure.
      if (w >= offsetof(TBBUTTON, dwData)) s->struct_size = static_cast<UINT>(w);
      return 0;
    case TB_ADDBUTTONSA:
    case TB_INSERTBUTTONA: {
      if (!l) return FALSE;
      size_t count = msg == TB_ADDBUTTONSA ? w : 1;
      size_t at = s->buttons.size();
      // A negative index or one past the end appends.
      if (msg == TB_INSERTBUTTONA && static_cast<INT_PTR>(w) >= 0 && w < s->buttons.size()) at = w;
      for (size_t i = 0; i < count; ++i) {
        Button b = from_tbbutton(*s, read_tbbutton(*s, reinterpret_cast<const void*>(l), i));
        s->buttons.insert(s->buttons.begin() + static_cast<ptrdiff_t>(at + i), b);
      }
      // The hot index has to follow its button: with button 2 hot, two inserted at 0 make it 4.
      // The value -1 is never shifted, as at is not negative.
      if (s->hot >= static_cast<int>(at)) s->hot += static_cast<int>(count);
      relayout(*s);
      return TRUE;
    }
    case TB_DELETEBUTTON: {
      if (w >= s->buttons.size()) return FALSE;
      NMTOOLBARA nm{};
      nm.iItem = s->buttons[w].command;
      nm.tbButton = to_tbbutton(s->buttons[w]);
      // Sent before the erase, with a copy of the button, so the parent can still release what it
      // attached to it.
      notify(*s, nm.hdr, TBN_DELETINGBUTTON);
      s->buttons.erase(s->buttons.begin() + static_cast<ptrdiff_t>(w));
      if (s->hot == static_cast<int>(w))
        s->hot = -1;
      else if (s->hot > static_cast<int>(w))
        --s->hot;
      if (s->pressed == static_cast<int>(w)) {
        // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED
        // straight back to on_mouse, which should no longer find a pressed button.
        s->pressed = -1;
        if (GetCapture() == hwnd) ReleaseCapture();
      } else if (s->pressed > static_cast<int>(w)) {
        --s->pressed;
      }
      relayout(*s);
      return TRUE;
    }
    case TB_MOVEBUTTON: {
      if (w >= s->buttons.size() || static_cast<size_t>(l) >= s->buttons.size()) return FALSE;
      Button b = s->buttons[w];
      s->buttons.erase(s->buttons.begin() + static_cast<ptrdiff_t>(w));
      // The target index counts after the removal: moving 0 to 2 in A B C D gives B C A D. As l
      // was below the old count, it is at most the end of the shortened vector.
      s->buttons.insert(s->buttons.begin() + l, b);
      s->hot = -1;
      relayout(*s);
      return TRUE;
    }
    case TB_GETBUTTON: {
      if (w >= s->buttons.size() || !l) return FALSE;
      TBBUTTON t = to_tbbutton(s->buttons[w]);
      std::memcpy(reinterpret_cast<void*>(l), &t, std::min<size_t>(s->struct_size, sizeof t));
      return TRUE;
    }
    case TB_BUTTONCOUNT:
      return static_cast<LRESULT>(s->buttons.size());
    case TB_COMMANDTOINDEX:
      return index_of(*s, static_cast<int>(w));
    case TB_SETCMDID:
      if (w >= s->buttons.size()) return FALSE;
      s->buttons[w].command = static_cast<int>(l);
      // The tooltip knows its tools by command, so a new command means registering them again.
      relayout(*s);
      return TRUE;
    // From here on most messages name a button by its command in w, whereas those above and
    // TB_GETITEMRECT take its index.
    case TB_ENABLEBUTTON:
      return set_flag(*s, static_cast<int>(w), TBSTATE_ENABLED, LOWORD(l) != 0);
    case TB_CHECKBUTTON:
      return set_flag(*s, static_cast<int>(w), TBSTATE_CHECKED, LOWORD(l) != 0);
    case TB_PRESSBUTTON:
      return set_flag(*s, static_cast<int>(w), TBSTATE_PRESSED, LOWORD(l) != 0);
    case TB_HIDEBUTTON:
      return set_flag(*s, static_cast<int>(w), TBSTATE_HIDDEN, LOWORD(l) != 0);
    case TB_INDETERMINATE:
      return set_flag(*s, static_cast<int>(w), TBSTATE_INDETERMINATE, LOWORD(l) != 0);
    case TB_MARKBUTTON:
      return set_flag(*s, static_cast<int>(w), TBSTATE_MARKED, LOWORD(l) != 0);
    case TB_ISBUTTONENABLED:
      return get_flag(*s, static_cast<int>(w), TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED:
      return get_flag(*s, static_cast<int>(w), TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED:
      return get_flag(*s, static_cast<int>(w), TBSTATE_PRESSED);
    case TB_ISBUTTONHIDDEN:
      return get_flag(*s, static_cast<int>(w), TBSTATE_HIDDEN);
    case TB_ISBUTTONINDETERMINATE:
      return get_flag(*s, static_cast<int>(w), TBSTATE_INDETERMINATE);
    case TB_ISBUTTONHIGHLIGHTED:
      return get_flag(*s, static_cast<int>(w), TBSTATE_MARKED);
    case TB_SETSTATE: {
      int i = index_of(*s, static_cast<int>(w));
      if (i < 0) return FALSE;
      Button& b = s->buttons[static_cast<size_t>(i)];
      BYTE before = b.state;
      b.state = static_cast<BYTE>(LOWORD(l));
      // Only the hidden bit moves other buttons; for the rest, repainting this one is enough.
      if ((before ^ b.state) & TBSTATE_HIDDEN)
        relayout(*s);
      else
        invalidate_button(*s, i);
      return TRUE;
    }
    case TB_GETSTATE: {
      int i = index_of(*s, static_cast<int>(w));
      return i < 0 ? -1 : s->buttons[static_cast<size_t>(i)].state;
    }
    case TB_CHANGEBITMAP: {
      int i = index_of(*s, static_cast<int>(w));
      if (i < 0) return FALSE;
      // The cast through short keeps a negative image: 0xFFFF in the low word becomes -1 and not
      // 65535.
      s->buttons[static_cast<size_t>(i)].image = static_cast<int>(static_cast<short>(LOWORD(l)));
      invalidate_button(*s, i);
      return TRUE;
    }
    case TB_GETBITMAP: {
      int i = index_of(*s, static_cast<int>(w));
      return i < 0 ? -1 : s->buttons[static_cast<size_t>(i)].image;
    }
    case TB_ADDBITMAP: {
      auto* ab = reinterpret_cast<const TBADDBITMAP*>(l);
      return ab ? add_bitmap(*s, ab->hInst, ab->nID) : -1;
    }
    case TB_REPLACEBITMAP: {
      auto* rb = reinterpret_cast<const TBREPLACEBITMAP*>(l);
      if (!rb) return FALSE;
      // An index of -1 removes all images, so the new pictures do not queue up behind the old
      // ones.
      if (s->own_images) ImageList_Remove(s->own_images, -1);
      bool ok = add_bitmap(*s, rb->hInstNew, rb->nIDNew) >= 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return ok;
    }
    case TB_ADDSTRINGA:
      return add_strings(*s, w, l);
    case TB_GETBUTTONTEXTA: {
      int i = index_of(*s, static_cast<int>(w));
      if (i < 0) return -1;
      const std::string& t = s->buttons[static_cast<size_t>(i)].text;
      // No buffer size comes with the message. Callers ask with a null pointer first and then
      // provide the returned length plus one.
      if (l) std::memcpy(reinterpret_cast<char*>(l), t.c_str(), t.size() + 1);
      return static_cast<LRESULT>(t.size());
    }
    case TB_GETITEMRECT: {
      if (w >= s->buttons.size() || !l) return FALSE;
      const Button& b = s->buttons[w];
      // A hidden button has no rectangle to report here, while TB_GETRECT returns its empty one.
      if (b.state & TBSTATE_HIDDEN) return FALSE;
      *reinterpret_cast<RECT*>(l) = b.rect;
      return TRUE;
    }
    case TB_GETRECT: {
      int i = index_of(*s, static_cast<int>(w));
      if (i < 0 || !l) return FALSE;
      *reinterpret_cast<RECT*>(l) = s->buttons[static_cast<size_t>(i)].rect;
      return TRUE;
    }
    case TB_SETBUTTONSIZE: {
      int cx = LOWORD(l), cy = HIWORD(l);
      s->button_cx = cx > 0 ? cx : 24;
      s->button_cy = cy > 0 ? cy : 22;
      relayout(*s);
      return TRUE;
    }
    // The button size only grows here: with a padding of 7, a picture 32 wide turns a 24-pixel
    // button into one of 39, but a smaller picture does not shrink it again.
    case TB_SETBITMAPSIZE: {
      int cx = LOWORD(l), cy = HIWORD(l);
      s->bitmap_cx = cx > 0 ? cx : 16;
      s->bitmap_cy = cy > 0 ? cy : 15;
      // A button always has room for its picture.
      s->button_cx = std::max(s->button_cx, s->bitmap_cx + s->pad_x);
      s->button_cy = std::max(s->button_cy, s->bitmap_cy + s->pad_y);
      // The icon size is changed only while the list is empty, as changing it would drop the
      // images already in it.
      if (s->own_images && ImageList_GetImageCount(s->own_images) == 0)
        ImageList_SetIconSize(s->own_images, s->bitmap_cx, s->bitmap_cy);
      relayout(*s);
      return TRUE;
    }
    case TB_GETBUTTONSIZE: {
      Button plain;
      // A default button is measured, so the answer includes the limits from TB_SETBUTTONWIDTH.
      return MAKELONG(button_width(*s, plain), s->button_cy);
    }
    case TB_SETBUTTONWIDTH:
      // The low word is the minimum and the high word the maximum; 0 removes that limit.
      s->min_width = LOWORD(l);
      s->max_width = HIWORD(l);
      relayout(*s);
      return TRUE;
    case TB_SETINDENT:
      s->indent = static_cast<int>(w);
      relayout(*s);
      return TRUE;
    case TB_SETPADDING: {
      LRESULT old = MAKELONG(s->pad_x, s->pad_y);
      s->pad_x = LOWORD(l);
      s->pad_y = HIWORD(l);
      return old;
    }
    case TB_GETPADDING:
      return MAKELONG(s->pad_x, s->pad_y);
    case TB_SETIMAGELIST:
    case TB_SETHOTIMAGELIST:
    case TB_SETDISABLEDIMAGELIST: {
      HIMAGELIST& slot = msg == TB_SETIMAGELIST      ? s->images
                         : msg == TB_SETHOTIMAGELIST ? s->hot_images
                                                     : s->disabled_images;
      HIMAGELIST old = slot;
      slot = reinterpret_cast<HIMAGELIST>(l);
      int cx, cy;
      if (msg == TB_SETIMAGELIST && slot && ImageList_GetIconSize(slot, &cx, &cy)) {
        s->bitmap_cx = cx;
        s->bitmap_cy = cy;
      }
      relayout(*s);
      // The caller gets the previous list back and may destroy it. The toolbar's own list is
      // therefore reported as null, since WM_NCDESTROY frees it and it must not be destroyed
      // twice.
      return reinterpret_cast<LRESULT>(old == s->own_images && msg == TB_SETIMAGELIST ? nullptr
                                                                                      : old);
    }
    case TB_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(s->images);
    case TB_GETHOTIMAGELIST:
      return reinterpret_cast<LRESULT>(s->hot_images);
    case TB_GETDISABLEDIMAGELIST:
      return reinterpret_cast<LRESULT>(s->disabled_images);
    case TB_SETEXTENDEDSTYLE: {
      LRESULT old = s->ex_style;
      s->ex_style = static_cast<DWORD>(l);
      // The arrows' extended style changes the width of drop-down buttons, so the positions have
      // to be worked out again.
      relayout(*s);
      return old;
    }
    case TB_GETEXTENDEDSTYLE:
      return s->ex_style;
    case TB_SETSTYLE:
      SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(l));
      relayout(*s);
      return 0;
    case TB_GETSTYLE:
      return style_of(*s);
    case TB_AUTOSIZE:
      auto_size(*s);
      return 0;
    case TB_GETMAXSIZE: {
      if (!l) return FALSE;
      *reinterpret_cast<SIZE*>(l) = max_size(*s);
      return TRUE;
    }
    // Counts how often the top edge changes among the visible buttons, which works because the
    // layout goes from top to bottom. No button lies at -1, so the first one always counts, and an
    // empty toolbar reports one row.
    case TB_GETROWS: {
      int rows = 0, last_top = -1;
      for (const Button& b : s->buttons)
        if (!(b.state & TBSTATE_HIDDEN) && b.rect.top != last_top) {
          ++rows;
          last_top = b.rect.top;
        }
      return std::max(rows, 1);
    }
    case TB_SETROWS:
      return 0;
    case TB_GETTEXTROWS:
      return 1;
    case TB_SETMAXTEXTROWS:
      return TRUE;
    case TB_SETDRAWTEXTFLAGS:
      return 0;
    case TB_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(s->tooltip);
    case TB_SETTOOLTIPS:
      if (s->own_tooltip && s->tooltip && IsWindow(s->tooltip) &&
          s->tooltip != reinterpret_cast<HWND>(w))
        DestroyWindow(s->tooltip);
      s->tooltip = reinterpret_cast<HWND>(w);
      s->own_tooltip = false;
      // These ids were registered with the previous tooltip. Forgetting them keeps sync_tools from
      // deleting tools in the new one that it never added.
      s->tool_ids.clear();
      sync_tools(*s);
      return 0;
    case TB_SETPARENT: {
      HWND old = notify_target(*s);
      s->notify = reinterpret_cast<HWND>(w);
      return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETBUTTONINFOA:
      return get_button_info(*s, w, reinterpret_cast<TBBUTTONINFOA*>(l));
    case TB_SETBUTTONINFOA:
      return set_button_info(*s, w, reinterpret_cast<const TBBUTTONINFOA*>(l));
    case TB_HITTEST: {
      if (!l) return -1;
      int i = hit_test(*s, *reinterpret_cast<POINT*>(l));
      if (i < 0) return -1;
      // A separator answers with a negative number that still tells its index: the one at 2 gives
      // -3.
      return (s->buttons[static_cast<size_t>(i)].style & TBSTYLE_SEP) ? -1 - i : i;
    }
    case TB_GETHOTITEM:
      return s->hot;
    case TB_SETHOTITEM: {
      int old = s->hot;
      int i = static_cast<int>(static_cast<INT_PTR>(w));
      // An index out of range, such as -1, clears the hot button; the return value is the one that
      // was hot before.
      set_hot(*s, (i >= 0 && i < static_cast<int>(s->buttons.size())) ? i : -1, HICF_OTHER);
      return old;
    }
  }
  return DefWindowProcA(hwnd, msg, w, l);
}

}  // namespace

void register_class() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all; without it a fast second click
  // would come as a plain button-down.
  wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = toolbar_proc;
  wc.cbWndExtra = sizeof(void*);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = TOOLBARCLASSNAMEA;
  w32::user::register_system_class(wc);
}

}  // namespace w32::comctl::toolbar

// The order of the messages matters. The structure size comes first because the buttons are read
// with it, and the bitmap size precedes the button size because it can enlarge the buttons, which
// an explicit size then overrides. A size counts only if both its dimensions are positive.
HWND CreateToolbarEx(HWND parent, DWORD style, UINT id, int bitmaps, HINSTANCE bm_inst,
                     UINT_PTR bm_id, LPCTBBUTTON buttons, int count, int dx_button, int dy_button,
                     int dx_bitmap, int dy_bitmap, UINT struct_size) {
  HWND h = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, style | WS_CHILD, 0, 0, 100, 30, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  if (!h) return nullptr;
  SendMessageA(h, TB_BUTTONSTRUCTSIZE, struct_size, 0);
  if (dx_bitmap > 0 && dy_bitmap > 0)
    SendMessageA(h, TB_SETBITMAPSIZE, 0, MAKELONG(dx_bitmap, dy_bitmap));
  if (dx_button > 0 && dy_button > 0)
    SendMessageA(h, TB_SETBUTTONSIZE, 0, MAKELONG(dx_button, dy_button));
  if (bitmaps > 0) {
    TBADDBITMAP ab{bm_inst, bm_id};
    if (SendMessageA(h, TB_ADDBITMAP, static_cast<WPARAM>(bitmaps), reinterpret_cast<LPARAM>(&ab)) <
        0) {
      // If the pictures cannot be added, the window is destroyed again, so the caller gets either
      // a complete toolbar or null.
      DestroyWindow(h);
      return nullptr;
    }
  }
  if (buttons && count > 0)
    SendMessageA(h, TB_ADDBUTTONSA, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(buttons));
  // Comes after the buttons, since the height depends on the rows they fill. With CCS_NORESIZE the
  // 100 x 30 from the creation stays.
  SendMessageA(h, TB_AUTOSIZE, 0, 0);
  return h;
}
