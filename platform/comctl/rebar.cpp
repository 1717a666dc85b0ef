/*
 * The rebar control: its window procedure and the RB_* messages that add, change and query
 * bands. A band's child becomes the rebar's child; the rebar passes the commands and
 * notifications of its children on to its own parent, so a toolbar in a band still reaches
 * the frame. Dragging a gripper changes the length of the band before it.
 */
#include <algorithm>
#include <cstring>

#include "comctl/rebar.h"
#include "user/internal.h"

namespace w32::comctl::rebar {

namespace {

// The caller must set cbSize to at least the V3 size, which ends with wID. Every field up to that
// one can then be used on its mask bit alone; the later ones need has() as well.
bool valid_size(const REBARBANDINFOA* info) {
  return info && info->cbSize >= REBARBANDINFOA_V3_SIZE;
}

// Fields beyond what the caller's structure holds are left alone.
bool has(const REBARBANDINFOA* info, size_t end_offset) {
  // Callers pass the offset just past the field, so the field must lie wholly inside the declared
  // size. A V3 structure ends before cyIntegral, so for it this is false for that field and those
  // after it.
  return info->cbSize >= end_offset;
}

// Copies into the band the fields that fMask names and leaves the rest as they were. An insert
// therefore starts from a fresh Band's defaults, while RB_SETBANDINFOA changes only what was asked
// for. It does not lay out; both callers do that afterwards. Bitmaps and windows are kept as
// handles.
void apply(State& s, Band& b, const REBARBANDINFOA* info) {
  UINT m = info->fMask;
  if (m & RBBIM_STYLE) b.style = info->fStyle;
  if (m & RBBIM_COLORS) {
    b.fore = info->clrFore;
    b.back = info->clrBack;
  }
  if (m & RBBIM_TEXT) b.text = info->lpText ? info->lpText : "";
  if (m & RBBIM_IMAGE) b.image = info->iImage;
  if (m & RBBIM_CHILD) {
    // The replaced child stays a child window of the rebar, so it is hidden or it would remain on
    // screen with no band placing it. The program may already have destroyed it, hence IsWindow.
    if (b.child && b.child != info->hwndChild && IsWindow(b.child)) ShowWindow(b.child, SW_HIDE);
    b.child = info->hwndChild;
    if (b.child && GetParent(b.child) != s.hwnd) SetParent(b.child, s.hwnd);
  }
  if (m & RBBIM_CHILDSIZE) {
    b.min_cx = info->cxMinChild;
    b.min_cy = info->cyMinChild;
    // cyChild, cyMaxChild and cyIntegral come after wID, so one test on the last of them covers
    // all three. An older caller sets just the minimum sizes and the band keeps its other heights.
    if (has(info, offsetof(REBARBANDINFOA, cyIntegral) + sizeof(UINT))) {
      b.cy_child = info->cyChild;
      b.cy_max = info->cyMaxChild;
      b.cy_integral = info->cyIntegral;
    }
  }
  if (m & RBBIM_SIZE) b.cx = info->cx;
  if (m & RBBIM_BACKGROUND) b.bitmap = info->hbmBack;
  if (m & RBBIM_ID) b.id = info->wID;
  if ((m & RBBIM_IDEALSIZE) && has(info, offsetof(REBARBANDINFOA, cxIdeal) + sizeof(UINT)))
    b.ideal = info->cxIdeal;
  if ((m & RBBIM_LPARAM) && has(info, offsetof(REBARBANDINFOA, lParam) + sizeof(LPARAM)))
    b.lparam = info->lParam;
  if ((m & RBBIM_HEADERSIZE) && has(info, offsetof(REBARBANDINFOA, cxHeader) + sizeof(UINT))) {
    b.header = info->cxHeader;
    b.header_set = true;
  }
}

// The reverse of apply(), under the same mask and size checks, but some answers are resolved
// rather than stored values: default colours come back as system colours, and the size and header
// width as they are in use.
void fill(const State& s, const Band& b, REBARBANDINFOA* info) {
  UINT m = info->fMask;
  if (m & RBBIM_STYLE) info->fStyle = b.style;
  if (m & RBBIM_COLORS) {
    info->clrFore = b.fore == CLR_DEFAULT ? GetSysColor(COLOR_BTNTEXT) : b.fore;
    info->clrBack = b.back == CLR_DEFAULT ? GetSysColor(COLOR_3DFACE) : b.back;
  }
  if ((m & RBBIM_TEXT) && info->lpText && info->cch > 0) {
    // Leaves room for the terminator: "Address" with a cch of 5 gives "Addr" and a zero. The cch >
    // 0 test above matters because cch - 1 is unsigned and would wrap round at zero.
    size_t n = std::min<size_t>(b.text.size(), info->cch - 1);
    std::memcpy(info->lpText, b.text.data(), n);
    info->lpText[n] = 0;
  }
  if (m & RBBIM_IMAGE) info->iImage = b.image;
  if (m & RBBIM_CHILD) info->hwndChild = b.child;
  if (m & RBBIM_CHILDSIZE) {
    info->cxMinChild = b.min_cx;
    info->cyMinChild = b.min_cy;
    if (has(info, offsetof(REBARBANDINFOA, cyIntegral) + sizeof(UINT))) {
      info->cyChild = b.cy_child;
      info->cyMaxChild = b.cy_max;
      info->cyIntegral = b.cy_integral;
    }
  }
  // The width on screen wins over the requested one. A band whose rectangle is empty, such as one
  // not yet placed, reports its stored cx instead.
  if (m & RBBIM_SIZE)
    info->cx = static_cast<UINT>(b.rect.right - b.rect.left > 0 ? b.rect.right - b.rect.left
                                                                : static_cast<LONG>(b.cx));
  if (m & RBBIM_BACKGROUND) info->hbmBack = b.bitmap;
  if (m & RBBIM_ID) info->wID = b.id;
  if ((m & RBBIM_IDEALSIZE) && has(info, offsetof(REBARBANDINFOA, cxIdeal) + sizeof(UINT)))
    info->cxIdeal = b.ideal;
  if ((m & RBBIM_LPARAM) && has(info, offsetof(REBARBANDINFOA, lParam) + sizeof(LPARAM)))
    info->lParam = b.lparam;
  if ((m & RBBIM_HEADERSIZE) && has(info, offsetof(REBARBANDINFOA, cxHeader) + sizeof(UINT)))
    info->cxHeader = static_cast<UINT>(header_width(s, b));
}

// Sends the parent a notification that describes band i, read from s.bands. The index must still
// be valid, so a deletion calls this before it erases the band.
void notify_band(State& s, UINT code, size_t i) {
  NMREBAR nm{};
  nm.hdr = NMHDR{s.hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(s.hwnd)), code};
  nm.dwMask = RBNM_ID | RBNM_STYLE | RBNM_LPARAM;
  nm.uBand = static_cast<UINT>(i);
  nm.fStyle = s.bands[i].style;
  nm.wID = s.bands[i].id;
  nm.lParam = s.bands[i].lparam;
  if (HWND t = notify_target(s))
    SendMessageA(t, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// The band before `i` in the same row, which a drag of i's gripper lengthens or shortens.
int previous_in_row(const State& s, int i) {
  // Hidden bands are stepped over, and the nearest visible one decides. With band 1 hidden and
  // bands 0 and 2 in the same row, the answer for 2 is 0; if band 0 is in another row, it is -1.
  for (int k = i - 1; k >= 0; --k)
    if (visible(s.bands[static_cast<size_t>(k)]))
      return s.bands[static_cast<size_t>(k)].row == s.bands[static_cast<size_t>(i)].row ? k : -1;
  return -1;
}

// Handles a gripper drag from press to release. s.drag is the index of the band whose gripper is
// held, or -1 when there is none, and s.drag_x is the pointer position that the next move is
// measured from.
LRESULT on_mouse(State& s, UINT msg, LPARAM l) {
  POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
  switch (msg) {
    case WM_LBUTTONDOWN: {
      bool grip = false;
      int i = band_at(s, p, &grip);
      // The first visible band of a row has nothing before it to resize, so its gripper starts no
      // drag.
      if (i < 0 || !grip || previous_in_row(s, i) < 0) return 0;
      s.drag = i;
      s.drag_x = p.x;
      SetCapture(s.hwnd);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (s.drag < 0) return 0;
      int prev = previous_in_row(s, s.drag);
      if (prev < 0) return 0;
      Band& b = s.bands[static_cast<size_t>(prev)];
      // Starts from the width on screen, not from the stored cx, which may differ. If the earlier
      // band is 120 wide and the pointer goes from 200 to 215, the new width is 135, or the band's
      // minimum if that is larger.
      int now = static_cast<int>(b.rect.right - b.rect.left) + (p.x - s.drag_x);
      b.cx = static_cast<UINT>(std::max(now, min_width(s, b)));
      s.drag_x = p.x;
      layout(s);
      return 0;
    }
    case WM_LBUTTONUP:
      if (s.drag >= 0) {
        // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED
        // back into this function. The layout notification goes out only when a drag was in
        // progress.
        s.drag = -1;
        if (GetCapture() == s.hwnd) ReleaseCapture();
        NMHDR nm{s.hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(s.hwnd)), RBN_LAYOUTCHANGED};
        if (HWND t = notify_target(s))
          SendMessageA(t, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
      }
      return 0;
    // Losing the capture to another window also ends the drag, here without a notification.
    case WM_CAPTURECHANGED:
      s.drag = -1;
      return 0;
  }
  return 0;
}

LRESULT CALLBACK rebar_proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  State* s = state(hwnd);
  if (msg == WM_NCCREATE) {
    s = new State;
    s->hwnd = hwnd;
    s->font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(s));
    return DefWindowProcA(hwnd, msg, w, l);
  }
  // Windows can send messages such as WM_GETMINMAXINFO before WM_NCCREATE, when no state exists
  // yet.
  if (!s) return DefWindowProcA(hwnd, msg, w, l);
  switch (msg) {
    case WM_CREATE:
      layout(*s);
      return 0;
    case WM_NCDESTROY:
      // The slot is emptied before the state is freed, so a message that still arrives finds null
      // and takes the default path above.
      SetWindowLongPtrA(hwnd, 0, 0);
      delete s;
      return DefWindowProcA(hwnd, msg, w, l);
    case WM_SIZE:
      layout(*s);
      return 0;
    // Returning 1 tells Windows that the background is done, so it is not marked for erasing again
    // at the next paint.
    case WM_ERASEBKGND:
      erase(*s, reinterpret_cast<HDC>(w));
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      paint(*s, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFONT:
      s->font =
          w ? reinterpret_cast<HFONT>(w) : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
      layout(*s);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETCURSOR: {
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(hwnd, &p);
      bool grip = false;
      int i = band_at(*s, p, &grip);
      // The same condition that lets WM_LBUTTONDOWN begin a drag, so the sizing cursor shows only
      // where a drag would work. Elsewhere DefWindowProc picks the cursor.
      if (i >= 0 && grip && previous_in_row(*s, i) >= 0) {
        SetCursor(LoadCursorA(nullptr, IDC_SIZEWE));
        return TRUE;
      }
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      return on_mouse(*s, msg, l);
    // The children's commands and notifications belong to whoever placed the rebar.
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM: {
      // The receiver's result is passed back to the child, since some notifications, custom draw
      // among them, act on the reply.
      HWND t = notify_target(*s);
      return t ? SendMessageA(t, msg, w, l) : 0;
    }
    case WM_STYLECHANGED:
      layout(*s);
      return 0;

    case RB_INSERTBANDA: {
      auto* info = reinterpret_cast<const REBARBANDINFOA*>(l);
      if (!valid_size(info)) return FALSE;
      Band b;
      apply(*s, b, info);
      // An index of -1, or one past the end, appends. With three bands, 1 inserts before the
      // second, while 3, 7 and -1 all add at the end.
      size_t at = (static_cast<INT_PTR>(w) < 0 || w > s->bands.size()) ? s->bands.size() : w;
      s->bands.insert(s->bands.begin() + static_cast<ptrdiff_t>(at), b);
      layout(*s);
      return TRUE;
    }
    case RB_SETBANDINFOA: {
      auto* info = reinterpret_cast<const REBARBANDINFOA*>(l);
      if (!valid_size(info) || w >= s->bands.size()) return FALSE;
      apply(*s, s->bands[w], info);
      layout(*s);
      return TRUE;
    }
    case RB_GETBANDINFOA: {
      auto* info = reinterpret_cast<REBARBANDINFOA*>(l);
      if (!valid_size(info) || w >= s->bands.size()) return FALSE;
      fill(*s, s->bands[w], info);
      return TRUE;
    }
    case RB_DELETEBAND: {
      if (w >= s->bands.size()) return FALSE;
      // Sent while the band still exists, so the parent can read its id and lParam and free what
      // belongs to it. The RBN_DELETEDBAND below carries just the old index, with an empty mask.
      notify_band(*s, RBN_DELETINGBAND, w);
      HWND child = s->bands[w].child;
      s->bands.erase(s->bands.begin() + static_cast<ptrdiff_t>(w));
      // The child is hidden, not destroyed; it remains the program's window and can be put in
      // another band.
      if (child && IsWindow(child)) ShowWindow(child, SW_HIDE);
      NMREBAR nm{};
      nm.hdr = NMHDR{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), RBN_DELETEDBAND};
      nm.uBand = static_cast<UINT>(w);
      if (HWND t = notify_target(*s))
        SendMessageA(t, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
      layout(*s);
      return TRUE;
    }
    case RB_MOVEBAND: {
      if (w >= s->bands.size() || static_cast<size_t>(l) >= s->bands.size()) return FALSE;
      Band b = s->bands[w];
      // Erasing first makes l the band's final index. Moving band 0 of A B C D to 2 leaves B C D
      // and then gives B C A D. As l is below the old count, it is at most the end of the
      // shortened list.
      s->bands.erase(s->bands.begin() + static_cast<ptrdiff_t>(w));
      s->bands.insert(s->bands.begin() + l, b);
      layout(*s);
      return TRUE;
    }
    case RB_SHOWBAND: {
      if (w >= s->bands.size()) return FALSE;
      if (l)
        s->bands[w].style &= ~RBBS_HIDDEN;
      else
        s->bands[w].style |= RBBS_HIDDEN;
      layout(*s);
      return TRUE;
    }
    case RB_MAXIMIZEBAND:
    case RB_MINIMIZEBAND: {
      if (w >= s->bands.size()) return 0;
      Band& b = s->bands[w];
      if (msg == RB_MINIMIZEBAND) {
        b.cx = static_cast<UINT>(min_width(*s, b));
      } else if (l && b.ideal) {
        // The ideal width covers the child alone, so the header is added. This needs a nonzero
        // lParam and an ideal width that has been set; otherwise the band takes the room in its
        // row.
        b.cx = static_cast<UINT>(header_width(*s, b) + static_cast<int>(b.ideal));
      } else {
        // As long as the row allows with the others at their minimum.
        RECT c;
        GetClientRect(hwnd, &c);
        // With a client width of 500 and two other visible bands whose minimums are 80 and 100,
        // the band gets 320 less two gaps, but never less than its own minimum.
        int others = 0;
        for (const Band& o : s->bands)
          if (&o != &b && visible(o) && o.row == b.row) others += min_width(*s, o) + kBandGap;
        b.cx = static_cast<UINT>(std::max(min_width(*s, b), static_cast<int>(c.right) - others));
      }
      layout(*s);
      return 0;
    }
    case RB_GETBANDCOUNT:
      return static_cast<LRESULT>(s->bands.size());
    case RB_GETROWCOUNT:
      return s->rows;
    case RB_GETROWHEIGHT:
      return w < s->bands.size() ? s->bands[w].rect.bottom - s->bands[w].rect.top : 0;
    case RB_GETBARHEIGHT:
      return s->height;
    case RB_GETRECT:
      if (w >= s->bands.size() || !l) return FALSE;
      *reinterpret_cast<RECT*>(l) = s->bands[w].rect;
      return TRUE;
    case RB_GETBANDBORDERS: {
      if (w >= s->bands.size() || !l) return 0;
      const Band& b = s->bands[w];
      int e = (b.style & RBBS_CHILDEDGE) ? kChildEdge : 0;
      *reinterpret_cast<RECT*>(l) = RECT{header_width(*s, b) + e, e, e, e};
      return 0;
    }
    // If several bands share an id, the lowest index wins; -1 means none has it.
    case RB_IDTOINDEX:
      for (size_t i = 0; i < s->bands.size(); ++i)
        if (s->bands[i].id == w) return static_cast<LRESULT>(i);
      return -1;
    case RB_HITTEST: {
      auto* ht = reinterpret_cast<RBHITTESTINFO*>(l);
      if (!ht) return -1;
      bool grip = false;
      ht->iBand = band_at(*s, ht->pt, &grip);
      // The order matters: a gripper also lies left of the child, so it is tested before the
      // caption. What remains, from the child's left edge onwards, counts as client.
      if (ht->iBand < 0)
        ht->flags = RBHT_NOWHERE;
      else if (grip)
        ht->flags = RBHT_GRABBER;
      else if (ht->pt.x < s->bands[static_cast<size_t>(ht->iBand)].child_rect.left)
        ht->flags = RBHT_CAPTION;
      else
        ht->flags = RBHT_CLIENT;
      return ht->iBand;
    }
    case RB_SETBARINFO: {
      auto* info = reinterpret_cast<const REBARINFO*>(l);
      if (!info) return FALSE;
      if (info->fMask & RBIM_IMAGELIST) s->images = info->himl;
      layout(*s);
      return TRUE;
    }
    case RB_GETBARINFO: {
      auto* info = reinterpret_cast<REBARINFO*>(l);
      if (!info) return FALSE;
      if (info->fMask & RBIM_IMAGELIST) info->himl = s->images;
      return TRUE;
    }
    // Redirects the notifications and the forwarded child messages to another window, and returns
    // the one that received them until now.
    case RB_SETPARENT: {
      HWND old = notify_target(*s);
      s->notify = reinterpret_cast<HWND>(w);
      return reinterpret_cast<LRESULT>(old);
    }
    // Returns the stored value, which can be CLR_DEFAULT, whereas RB_GETBKCOLOR turns that into
    // the system colour. Colours do not affect sizes, so a repaint is enough. The text colour
    // works the same way.
    case RB_SETBKCOLOR: {
      COLORREF old = s->bk;
      s->bk = static_cast<COLORREF>(l);
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case RB_GETBKCOLOR:
      return s->bk == CLR_DEFAULT ? GetSysColor(COLOR_3DFACE) : s->bk;
    case RB_SETTEXTCOLOR: {
      COLORREF old = s->fg;
      s->fg = static_cast<COLORREF>(l);
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case RB_GETTEXTCOLOR:
      return s->fg == CLR_DEFAULT ? GetSysColor(COLOR_BTNTEXT) : s->fg;
    case RB_SIZETORECT: {
      // Bands do not wrap on their own, so the layout for any width is the current one.
      layout(*s);
      return FALSE;
    }
    case RB_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(s->tooltips);
    case RB_SETTOOLTIPS:
      s->tooltips = reinterpret_cast<HWND>(w);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, w, l);
}

}  // namespace

// Registers the class that windows of this control are created from. CS_GLOBALCLASS makes it
// usable by every module in the process, not just the one that registers it.
void register_class() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = rebar_proc;
  // Room for the State pointer that rebar_proc keeps at offset 0 of the window's extra bytes.
  wc.cbWndExtra = sizeof(void*);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = REBARCLASSNAMEA;
  w32::user::register_system_class(wc);
}

}  // namespace w32::comctl::rebar
