/*
 * The "ListBox" class, and the same list as the drop-down part of a combo box ("ComboLBox").
 *
 * Items are strings with a value each; a sorted list (LBS_SORT) keeps them in case-insensitive
 * order. One item is selected (or several with LBS_MULTIPLESEL / LBS_EXTENDEDSEL). With
 * LBS_NOTIFY the parent hears LBN_SELCHANGE when the user changes the selection (never for
 * LB_SETCURSEL), LBN_DBLCLK, LBN_SETFOCUS and LBN_KILLFOCUS. Unless LBS_NOINTEGRALHEIGHT, the
 * list shrinks itself to whole items when it is created.
 *
 * As a combo box's drop-down, the list follows the mouse while it is open and reports the
 * choice to its combo box instead of notifying a parent.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "user/controls/combo_list.h"
#include "user/controls/control_classes.h"
#include "user/controls/control_support.h"
#include "user/controls/scroll_bars.h"
#include "w32/kernel.h"
#include "w32/user.h"
#include "w32/user_draw.h"

namespace w32::controls {

// Keeps the strings, selection, scroll position and focus item of a list in one object per window,
// and answers messages from those fields. list_proc attaches the object at WM_NCCREATE, hands
// later messages to ListBox::handle and deletes it at WM_NCDESTROY. The two window procedures
// differ in one flag, which decides whether the creation parameter is taken as the owning combo
// box; a non-null combo_ then switches the mouse handling and silences the notifications. Changes
// go to the fields first and then invalidate the window, and paint draws from the fields later.
// The two registered messages link list and combo box: one readies the list for a drop, the other
// carries the outcome back.
UINT combo_list_done_message() {
  static UINT m = RegisterWindowMessageA("W32ComboListDone");
  return m;
}
// Received by the list when a drop begins. Registering the same string gives the same number in
// any module, so sender and receiver need to share the string alone.
UINT combo_list_start_message() {
  static UINT m = RegisterWindowMessageA("W32ComboListStart");
  return m;
}

namespace {

// In a single-selection list `selected` stays false and cur_ holds the selection; the
// multi-selection styles use the flag and leave cur_ at -1.
struct Item {
  std::string text;
  ULONG_PTR data = 0;
  bool selected = false;
};

bool starts_with_nocase(const std::string& s, const char* prefix) {
  size_t n = std::strlen(prefix);
  return s.size() >= n && _strnicmp(s.c_str(), prefix, n) == 0;
}

class ListBox {
 public:
  ListBox(HWND h, HWND combo) : h_(h), combo_(combo) {}
  LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);

 private:
  // Read from the window at each call, so a style changed after creation takes effect at the next
  // message.
  DWORD style() const { return static_cast<DWORD>(GetWindowLongA(h_, GWL_STYLE)); }
  bool multi() const { return (style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
  bool valid(int i) const { return i >= 0 && i < static_cast<int>(items_.size()); }
  int count() const { return static_cast<int>(items_.size()); }
  int item_height();
  int visible();
  int index_at(POINT p, bool* outside);
  void update_scroll_bar();
  void ensure_visible(int i);
  void set_top(int top);
  void select(int i, bool notify_change);
  void notify(WORD code) {
    if (!combo_ && (style() & LBS_NOTIFY)) notify_parent(h_, code);
  }
  int insert(int at, const char* text);
  int find(int start, const char* text, bool exact) const;
  void key_down(WPARAM vk);
  void paint();
  void fit_whole_items();

  HWND h_;
  HWND combo_;  // when this is a combo box's drop-down
  std::vector<Item> items_;
  // -1 when nothing is selected. In a drop-down it also follows the mouse, so it can run ahead of
  // what the user finally chooses.
  int cur_ = -1;    // the selection of a single-selection list
  // Also the answer to LB_GETCURSEL in a multi-selection list, and the item the keyboard moves
  // from there.
  int caret_ = -1;  // the item with the focus rectangle
  // The fixed end of a Shift+click range. Plain and Ctrl clicks move it, a Shift+click does not,
  // so repeated Shift+clicks pivot on the same item.
  int anchor_ = -1;
  // Index of the first item shown. set_top keeps it between 0 and count() - visible(), or at 0
  // when all items fit.
  int top_ = 0;
  // 0 means "measure the font"; a height from LB_SETITEMHEIGHT stays in force even when the font
  // changes.
  int item_height_ = 0;
  // Borrowed from whoever sent WM_SETFONT; the list does not delete it.
  HFONT font_ = nullptr;
  bool focused_ = false;
  // True while a button press in the list may still turn into a drag; goes with the mouse capture.
  bool tracking_ = false;
  // Drop-down state: the choice when it opened, and whether the mouse went down in the list.
  int dropped_from_ = -1;
  bool armed_ = false;
  int asked_height_ = 0;  // the window height asked for, before fitting to whole items
};

// Unless LBS_NOINTEGRALHEIGHT, the list shows whole items only: its height is cut down to
// them, from the height it was asked for, whenever the item height changes.
void ListBox::fit_whole_items() {
  // asked_height_ is 0 until WM_CREATE records it, so an earlier call leaves the window alone.
  if (combo_ || (style() & LBS_NOINTEGRALHEIGHT) || asked_height_ <= 0) return;
  RECT w, c;
  GetWindowRect(h_, &w);
  GetClientRect(h_, &c);
  // A client rectangle starts at 0, so c.bottom is its height and the difference is the border
  // thickness.
  int frame = (w.bottom - w.top) - c.bottom;
  int ih = item_height();
  int client = asked_height_ - frame;
  // A list with room for one item or less keeps its size; cutting it could leave nothing to show.
  if (client <= ih) return;
  // With 100 asked for, a frame of 4 and 13-pixel items, the client height is 96, 96 % 13 is 5,
  // and the window becomes 95 high with 7 whole items. Starting from the asked height lets the
  // list grow again when a smaller font follows a larger one.
  int want = asked_height_ - client % ih;
  if (want != w.bottom - w.top)
    SetWindowPos(h_, nullptr, 0, 0, w.right - w.left, want,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The result is at least 1 because visible(), index_at() and fit_whole_items() divide by it.
int ListBox::item_height() {
  if (item_height_ > 0) return item_height_;
  TextWidths tw(font_);
  return std::max(1, tw.height());
}

// Counts whole items only: 40 pixels with 13-pixel items give 3, although paint also draws the
// cut-off fourth. The minimum of 1 keeps scrolling and paging meaningful in a very low window.
int ListBox::visible() {
  RECT c;
  GetClientRect(h_, &c);
  return std::max(1, static_cast<int>(c.bottom / item_height()));
}

// Gives the item nearest to the point, and -1 only for an empty list. `outside` is set when the
// point is off the client area or below the last item, so callers can tell a real hit from a
// clamped one.
int ListBox::index_at(POINT p, bool* outside) {
  RECT c;
  GetClientRect(h_, &c);
  *outside = !PtInRect(&c, p);
  // Division rounds toward zero, so y = -5 would land on the top item; the explicit -1 yields the
  // item above it instead. With top_ at 5 and 13-pixel items, y = 30 gives 7.
  int i = top_ + (p.y >= 0 ? p.y / item_height() : -1);
  if (i >= count()) {
    *outside = true;
    i = count() - 1;
  }
  return std::max(i, count() ? 0 : -1);
}

// The range is inclusive and the page is the visible count, which makes the bar's last position
// agree with the limit in set_top: 20 items with 8 visible give range 0 to 19, page 8 and last
// position 12.
void ListBox::update_scroll_bar() {
  if (!(style() & WS_VSCROLL)) return;
  SCROLLINFO si{sizeof si,
                SIF_RANGE | SIF_PAGE | SIF_POS,
                0,
                std::max(0, count() - 1),
                static_cast<UINT>(visible()),
                top_,
                0};
  SetScrollInfo(h_, SB_VERT, &si, TRUE);
}

void ListBox::set_top(int top) {
  top = std::clamp(top, 0, std::max(0, count() - visible()));
  // Nothing is refreshed when the position stays the same, so code that changes the item count or
  // the page size must call update_scroll_bar itself.
  if (top == top_) return;
  top_ = top;
  update_scroll_bar();
  InvalidateRect(h_, nullptr, TRUE);
}

// Scrolls as little as possible. With top_ at 0 and 8 items visible, item 10 moves the top to 3,
// which puts it on the last whole row.
void ListBox::ensure_visible(int i) {
  if (!valid(i)) return;
  if (i < top_)
    set_top(i);
  else if (i >= top_ + visible())
    set_top(i - visible() + 1);
}

// The path for selections made by the user with keys or mouse. It replaces the whole selection,
// moves caret and anchor along and scrolls the item into view. LB_SETCURSEL does not come through
// here.
void ListBox::select(int i, bool notify_change) {
  if (!valid(i)) return;
  bool changed;
  if (multi()) {
    changed = !items_[i].selected;
    for (auto& it : items_) it.selected = false;
    items_[i].selected = true;
  } else {
    changed = cur_ != i;
    cur_ = i;
  }
  caret_ = anchor_ = i;
  ensure_visible(i);
  InvalidateRect(h_, nullptr, TRUE);
  // Sent last, so that a parent asking for the selection from its handler already gets the new
  // one.
  if (changed && notify_change) notify(LBN_SELCHANGE);
}

int ListBox::insert(int at, const char* text) {
  Item it;
  it.text = text ? text : "";
  // A negative position or one past the end means append; LB_ADDSTRING relies on this by passing
  // -1.
  if (at < 0 || at > count()) at = count();
  if (style() & LBS_SORT) {
    // The comparison steps past equal strings, so duplicates keep the order they were added in:
    // "b" added to "a", "B", "c" goes to index 2.
    at = 0;
    while (at < count() && lstrcmpiA(items_[at].text.c_str(), it.text.c_str()) <= 0) ++at;
  }
  items_.insert(items_.begin() + at, std::move(it));
  // Indexes at or after the new item move up by one, so they still name the same strings. An index
  // of -1 is never touched, as `at` is at least 0.
  if (cur_ >= at) ++cur_;
  if (caret_ >= at) ++caret_;
  update_scroll_bar();
  InvalidateRect(h_, nullptr, TRUE);
  return at;
}

// Searches circularly, beginning after `start` and testing `start` itself last. With 4 items and
// start 2 the order is 3, 0, 1, 2; a start of -1 or out of range begins at item 0.
int ListBox::find(int start, const char* text, bool exact) const {
  if (!text || items_.empty()) return LB_ERR;
  int n = count();
  int from = (start < 0 || start >= n) ? 0 : start + 1;
  for (int k = 0; k < n; ++k) {
    int i = (from + k) % n;
    const std::string& s = items_[i].text;
    if (exact ? lstrcmpiA(s.c_str(), text) == 0 : starts_with_nocase(s, text)) return i;
  }
  return LB_ERR;
}

void ListBox::key_down(WPARAM vk) {
  if (items_.empty()) return;
  int from = multi() ? caret_ : cur_;
  int to = from;
  switch (vk) {
    case VK_UP:
      to = from - 1;
      break;
    case VK_DOWN:
      to = from + 1;
      break;
    case VK_PRIOR:
      // Paging moves one less than the visible count, so Page Down from the first visible of 8
      // items lands on the last visible one.
      to = from - (visible() - 1);
      break;
    case VK_NEXT:
      to = from + (visible() - 1);
      break;
    case VK_HOME:
      to = 0;
      break;
    case VK_END:
      to = count() - 1;
      break;
    case VK_SPACE:
      // Space toggles the caret item and leaves the other items as they are, unlike the movement
      // keys, which go through select().
      if (multi() && valid(caret_)) {
        items_[caret_].selected = !items_[caret_].selected;
        InvalidateRect(h_, nullptr, TRUE);
        notify(LBN_SELCHANGE);
      }
      return;
    default:
      return;
  }
  // Without a current item `from` is -1 and the sums above mean little (Page Down with 8 visible
  // items would give 6), so the move begins at item 0.
  if (from < 0) to = 0;
  // Up on the first item and Down on the last stay where they are; in a single-selection list
  // select() then sees no change and sends no notification.
  to = std::clamp(to, 0, count() - 1);
  select(to, true);
}

void ListBox::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h_, &ps);
  if (!dc) return;
  RECT client;
  GetClientRect(h_, &client);
  HBRUSH bg = combo_ ? GetSysColorBrush(COLOR_WINDOW) : parent_brush(h_, dc, WM_CTLCOLORLISTBOX);
  if (combo_) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  }
  // Read after the brush was obtained and before the loop: the colours in dc are settled by then,
  // and the loop overwrites the text colour for selected rows.
  COLORREF ink = IsWindowEnabled(h_) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  FillRect(dc, &client, bg);
  FontScope fs(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  int ih = item_height();
  bool owner = (style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
  // Goes on while a row's top edge is inside the client area, so a partly visible last row is
  // drawn too.
  for (int i = top_; i < count() && (i - top_) * ih < client.bottom; ++i) {
    RECT r{0, (i - top_) * ih, client.right, (i - top_ + 1) * ih};
    bool sel = multi() ? items_[i].selected : i == cur_;
    bool focus_here = (focused_ || combo_) && i == caret_ && !combo_;
    // An owner-drawn row is left entirely to the parent, on the background filled above; neither
    // highlight nor text is drawn here.
    if (owner) {
      DRAWITEMSTRUCT di{};
      di.CtlType = ODT_LISTBOX;
      di.CtlID = static_cast<UINT>(GetDlgCtrlID(h_));
      di.itemID = static_cast<UINT>(i);
      di.itemAction = ODA_DRAWENTIRE;
      di.itemState = (sel ? ODS_SELECTED : 0) | (focus_here ? ODS_FOCUS : 0);
      di.hwndItem = h_;
      di.hDC = dc;
      di.rcItem = r;
      di.itemData = items_[i].data;
      if (HWND p = GetParent(h_))
        SendMessageA(p, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
      continue;
    }
    if (sel) fill_sys(dc, r, COLOR_HIGHLIGHT);
    SetTextColor(dc, sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
    RECT tr = r;
    tr.left += 2;
    DrawTextA(dc, items_[i].text.c_str(), -1, &tr,
              DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS);
    if (focus_here) draw_focus(dc, r);
  }
  // An empty list with the focus still shows it, where its first item would be.
  if (focused_ && !combo_ && count() == 0) {
    RECT r{0, 0, client.right, ih};
    draw_focus(dc, r);
  }
  EndPaint(h_, &ps);
}

LRESULT ListBox::handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      // Must be recorded before the fit, which does nothing without it and which changes the real
      // window height.
      asked_height_ = reinterpret_cast<CREATESTRUCTA*>(lp)->cy;
      fit_whole_items();
      update_scroll_bar();
      return 0;
    case WM_ERASEBKGND:
      // paint fills the whole client area, so a separate erase would only add flicker.
      return 1;
    case WM_PAINT:
      paint();
      return 0;
    case WM_NCLBUTTONDOWN: {
      // The default procedure tracks the scroll bar; a drop-down list then takes the mouse
      // back, so that the next click outside it closes it.
      LRESULT r = DefWindowProcA(h_, msg, wp, lp);
      if ((wp == HTVSCROLL || wp == HTHSCROLL) && combo_ && IsWindowVisible(h_)) SetCapture(h_);
      return r;
    }
    case WM_MOUSEACTIVATE:
      // Clicking the drop-down must not activate it, or the window the user was working in would
      // lose activation.
      if (combo_) return MA_NOACTIVATE;
      break;
    case WM_SIZE:
      update_scroll_bar();
      // A taller window may leave room below the last item, so the top is clamped again: 20 items
      // with top_ at 12 go to 8 when the visible count rises from 8 to 12.
      set_top(top_);
      return 0;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wp);
      fit_whole_items();
      update_scroll_bar();
      if (LOWORD(lp)) InvalidateRect(h_, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE:
      // Makes a dialog pass arrow keys and characters to the list instead of using them to move
      // between controls.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      focused_ = true;
      // Gives the focus rectangle a place without selecting anything: cur_ stays -1 if it was -1.
      if (caret_ < 0 && count()) caret_ = multi() ? 0 : std::max(cur_, 0);
      InvalidateRect(h_, nullptr, TRUE);
      control_got_focus(h_);
      if (IsWindow(h_)) notify(LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      InvalidateRect(h_, nullptr, TRUE);
      notify(LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      InvalidateRect(h_, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN:
      key_down(wp);
      return 0;
    case WM_CHAR: {
      char c = static_cast<char>(wp);
      // Control characters such as Enter, Tab and Escape are not searched for. The unsigned cast
      // keeps characters from 0x80 up from comparing as negative.
      if (static_cast<unsigned char>(c) < 0x20 || items_.empty()) return 0;
      char prefix[2] = {c, 0};
      // The search begins after the current item, so typing the same letter again walks through
      // the matches: with "Adam", "Alan", "Bob" and Adam selected, "a" goes to Alan and then back
      // to Adam.
      int start = multi() ? caret_ : cur_;
      int i = find(start, prefix, false);
      if (i != LB_ERR) select(i, true);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      bool outside;
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      int i = index_at(p, &outside);
      if (combo_) {
        if (outside) {
          // A click beside the open list closes it; on the combo box it was a toggle.
          POINT s = p;
          ClientToScreen(h_, &s);
          RECT cr;
          GetWindowRect(combo_, &cr);
          // wParam 0 says that nothing was chosen; lParam 1 says that the click hit the combo box
          // itself. The point was converted to screen coordinates because GetWindowRect reports
          // those.
          SendMessageA(combo_, combo_list_done_message(), 0, PtInRect(&cr, s) ? 1 : 0);
        } else {
          armed_ = true;
          if (valid(i)) {
            cur_ = caret_ = i;
            InvalidateRect(h_, nullptr, TRUE);
          }
        }
        return 0;
      }
      if (GetFocus() != h_) SetFocus(h_);
      if (!IsWindow(h_) || outside || !valid(i)) return 0;
      if (style() & LBS_MULTIPLESEL) {
        items_[i].selected = !items_[i].selected;
        caret_ = i;
        InvalidateRect(h_, nullptr, TRUE);
        notify(LBN_SELCHANGE);
      } else if ((style() & LBS_EXTENDEDSEL) && (wp & MK_CONTROL)) {
        items_[i].selected = !items_[i].selected;
        caret_ = anchor_ = i;
        InvalidateRect(h_, nullptr, TRUE);
        notify(LBN_SELCHANGE);
      } else if ((style() & LBS_EXTENDEDSEL) && (wp & MK_SHIFT) && valid(anchor_)) {
        // Selects exactly the span between anchor and click, in either direction, and clears the
        // rest: with anchor 5, a click on 2 selects 2 to 5, and a following one on 7 selects 5 to
        // 7.
        for (int k = 0; k < count(); ++k)
          items_[k].selected = k >= std::min(anchor_, i) && k <= std::max(anchor_, i);
        caret_ = i;
        InvalidateRect(h_, nullptr, TRUE);
        notify(LBN_SELCHANGE);
      } else {
        select(i, true);
      }
      // Captures the mouse so that a drag continues outside the window. In an LBS_MULTIPLESEL list
      // a press is a plain toggle and starts no drag.
      tracking_ = !(style() & LBS_MULTIPLESEL);
      if (tracking_) SetCapture(h_);
      return 0;
    }
    case WM_MOUSEMOVE: {
      bool outside;
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      int i = index_at(p, &outside);
      if (combo_) {
        // Hovering moves the highlight without telling the combo box; the choice is reported on
        // release.
        if (!outside && valid(i) && i != cur_) {
          cur_ = caret_ = i;
          InvalidateRect(h_, nullptr, TRUE);
        }
        return 0;
      }
      if (tracking_ && GetCapture() == h_) {
        RECT c;
        GetClientRect(h_, &c);
        // Dragging past an edge picks the item just beyond it, which select() then scrolls into
        // view, so each mouse message moves one item however far away the pointer is.
        if (p.y < 0 && top_ > 0) i = top_ - 1;
        if (p.y >= c.bottom && top_ + visible() < count()) i = top_ + visible();
        if (valid(i) && !multi()) select(i, true);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      if (combo_) {
        bool outside;
        int i = index_at(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, &outside);
        // The release of the click that opened the list keeps it open.
        if (!outside && valid(i)) {
          // Set before the message goes out, so the combo box finds the choice when it asks for
          // LB_GETCURSEL.
          cur_ = caret_ = i;
          SendMessageA(combo_, combo_list_done_message(), 1, 0);
        } else if (armed_) {
          SendMessageA(combo_, combo_list_done_message(), 0, 0);
        }
        return 0;
      }
      if (tracking_) {
        tracking_ = false;
        // Checked first, so that a capture another window has taken meanwhile is not released.
        if (GetCapture() == h_) ReleaseCapture();
      }
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      // With CS_DBLCLKS the second press arrives as this message in place of WM_LBUTTONDOWN, so it
      // has to be run as a press as well.
      if (combo_) return handle(WM_LBUTTONDOWN, wp, lp);
      handle(WM_LBUTTONDOWN, wp, lp);
      if (IsWindow(h_)) notify(LBN_DBLCLK);
      return 0;
    case WM_CAPTURECHANGED:
      tracking_ = false;
      return 0;
    case WM_VSCROLL:
      switch (LOWORD(wp)) {
        case SB_LINEUP:
          set_top(top_ - 1);
          break;
        case SB_LINEDOWN:
          set_top(top_ + 1);
          break;
        case SB_PAGEUP:
          set_top(top_ - visible());
          break;
        case SB_PAGEDOWN:
          set_top(top_ + visible());
          break;
        case SB_TOP:
          set_top(0);
          break;
        case SB_BOTTOM:
          // Deliberately past the end; set_top clamps it to the last full page.
          set_top(count());
          break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          // The position in wParam has 16 bits only; nTrackPos carries the full value for long
          // lists.
          SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
          GetScrollInfo(h_, SB_VERT, &si);
          set_top(si.nTrackPos);
          break;
        }
      }
      return 0;
    case WM_MOUSEWHEEL:
      // One wheel notch is 120 and scrolls 3 items; the cast to short keeps the direction, so a
      // delta of -240 moves the top down by 6. Multiplying first lets a delta of 40 still count as
      // one item.
      set_top(top_ - 3 * static_cast<short>(HIWORD(wp)) / 120);
      return 0;
    case LB_ADDSTRING:
      return insert(-1, reinterpret_cast<const char*>(lp));
    case LB_INSERTSTRING:
      return insert(static_cast<int>(wp), reinterpret_cast<const char*>(lp));
    case LB_DELETESTRING: {
      int i = static_cast<int>(wp);
      if (!valid(i)) return LB_ERR;
      items_.erase(items_.begin() + i);
      // Deleting the selected item leaves no selection; deleting an earlier one shifts the index
      // down so that it names the same string.
      if (cur_ == i)
        cur_ = -1;
      else if (cur_ > i)
        --cur_;
      if (caret_ >= count()) caret_ = count() - 1;
      set_top(top_);
      // Needed besides set_top, which returns early when the top stays put although the item count
      // has changed.
      update_scroll_bar();
      InvalidateRect(h_, nullptr, TRUE);
      return count();
    }
    case LB_RESETCONTENT:
      items_.clear();
      cur_ = caret_ = anchor_ = -1;
      top_ = 0;
      update_scroll_bar();
      InvalidateRect(h_, nullptr, TRUE);
      return 0;
    case LB_GETCOUNT:
      return count();
    case LB_GETCURSEL:
      return multi() ? caret_ : cur_;
    case LB_SETCURSEL: {
      int i = static_cast<int>(wp);
      if (multi()) return LB_ERR;
      // -1 is the usual way to clear the selection, and it returns LB_ERR although it did its
      // work.
      if (!valid(i)) {
        cur_ = -1;
        InvalidateRect(h_, nullptr, TRUE);
        return LB_ERR;
      }
      cur_ = caret_ = i;
      ensure_visible(i);
      InvalidateRect(h_, nullptr, TRUE);
      return i;
    }
    case LB_GETSEL: {
      int i = static_cast<int>(wp);
      if (!valid(i)) return LB_ERR;
      return multi() ? items_[i].selected : i == cur_;
    }
    case LB_SETSEL: {
      if (!multi()) return LB_ERR;
      // The index is in lParam and the new state in wParam, the reverse of what the other item
      // messages suggest; -1 addresses all items.
      int i = static_cast<int>(lp);
      if (i == -1) {
        for (auto& it : items_) it.selected = wp != 0;
      } else if (valid(i)) {
        items_[i].selected = wp != 0;
      } else {
        return LB_ERR;
      }
      InvalidateRect(h_, nullptr, TRUE);
      return 0;
    }
    case LB_GETSELCOUNT: {
      if (!multi()) return LB_ERR;
      return std::count_if(items_.begin(), items_.end(),
                           [](const Item& it) { return it.selected; });
    }
    case LB_GETSELITEMS: {
      if (!multi()) return LB_ERR;
      int n = 0;
      auto* out = reinterpret_cast<int*>(lp);
      // wParam is the capacity of the caller's array in items, so copying stops there even if more
      // are selected.
      for (int i = 0; i < count() && n < static_cast<int>(wp); ++i)
        if (items_[i].selected) out[n++] = i;
      return n;
    }
    case LB_GETTEXT: {
      int i = static_cast<int>(wp);
      if (!valid(i) || !lp) return LB_ERR;
      const std::string& s = items_[i].text;
      // Copies the terminating null as well, but the result leaves it out. The message carries no
      // buffer size: the caller needs LB_GETTEXTLEN plus one bytes.
      std::memcpy(reinterpret_cast<char*>(lp), s.c_str(), s.size() + 1);
      return static_cast<LRESULT>(s.size());
    }
    case LB_GETTEXTLEN: {
      int i = static_cast<int>(wp);
      return valid(i) ? static_cast<LRESULT>(items_[i].text.size()) : LB_ERR;
    }
    case LB_FINDSTRING:
      return find(static_cast<int>(wp), reinterpret_cast<const char*>(lp), false);
    case LB_FINDSTRINGEXACT:
      return find(static_cast<int>(wp), reinterpret_cast<const char*>(lp), true);
    case LB_SELECTSTRING: {
      int i = find(static_cast<int>(wp), reinterpret_cast<const char*>(lp), false);
      if (i == LB_ERR) return LB_ERR;
      // A multi-selection list adds the match to what is selected already; a single-selection list
      // replaces its selection. Neither notifies the parent.
      if (multi()) {
        items_[i].selected = true;
        caret_ = i;
        InvalidateRect(h_, nullptr, TRUE);
      } else {
        handle(LB_SETCURSEL, static_cast<WPARAM>(i), 0);
      }
      return i;
    }
    case LB_SETITEMDATA: {
      int i = static_cast<int>(wp);
      if (!valid(i)) return LB_ERR;
      items_[i].data = static_cast<ULONG_PTR>(lp);
      return TRUE;
    }
    case LB_GETITEMDATA: {
      int i = static_cast<int>(wp);
      return valid(i) ? static_cast<LRESULT>(items_[i].data) : LB_ERR;
    }
    case LB_GETTOPINDEX:
      return top_;
    case LB_SETTOPINDEX:
      if (!valid(static_cast<int>(wp)) && count()) return LB_ERR;
      set_top(static_cast<int>(wp));
      return 0;
    case LB_GETITEMHEIGHT:
      return item_height();
    case LB_SETITEMHEIGHT:
      if (LOWORD(lp) == 0 || LOWORD(lp) > 255) return LB_ERR;
      item_height_ = LOWORD(lp);
      fit_whole_items();
      update_scroll_bar();
      InvalidateRect(h_, nullptr, TRUE);
      return 0;
    case LB_GETITEMRECT: {
      int i = static_cast<int>(wp);
      // An empty list still answers for item 0, with the place the first item would take. Items
      // scrolled out above give negative coordinates: item 3 with top_ at 5 and height 13 starts
      // at -26.
      if (!lp || (!valid(i) && !(i == 0 && count() == 0))) return LB_ERR;
      RECT c;
      GetClientRect(h_, &c);
      *reinterpret_cast<RECT*>(lp) =
          RECT{0, (i - top_) * item_height(), c.right, (i - top_ + 1) * item_height()};
      return 1;
    }
    case LB_ITEMFROMPOINT: {
      bool outside;
      int i = index_at(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, &outside);
      return MAKELRESULT(static_cast<WORD>(std::max(i, 0)), outside ? 1 : 0);
    }
    case LB_GETCARETINDEX:
      return caret_;
    case LB_SETCARETINDEX:
      if (!valid(static_cast<int>(wp))) return LB_ERR;
      caret_ = static_cast<int>(wp);
      ensure_visible(caret_);
      InvalidateRect(h_, nullptr, TRUE);
      return 0;
    case LB_GETANCHORINDEX:
      return anchor_;
    case LB_SETANCHORINDEX:
      // Stored unchecked; the Shift+click code tests it with valid() before using it.
      anchor_ = static_cast<int>(wp);
      return 0;
    case LB_INITSTORAGE:
      return count();
    case LB_SETTABSTOPS:
      return TRUE;
    case LB_SETHORIZONTALEXTENT:
    case LB_SETCOLUMNWIDTH:
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return 0;
    case LB_DIR:
    case LB_ADDFILE:
      return LB_ERR;
  }
  // Tested outside the switch because the number is known only at run time and cannot be a case
  // label. Clearing armed_ makes the release of the opening click harmless.
  if (msg == combo_list_start_message()) {
    dropped_from_ = cur_;
    armed_ = false;
    caret_ = cur_;
    if (valid(cur_)) ensure_visible(cur_);
    InvalidateRect(h_, nullptr, TRUE);
    return 0;
  }
  return DefWindowProcA(h_, msg, wp, lp);
}

// Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no object and get the default
// handling.
LRESULT CALLBACK list_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp, bool combo_list) {
  auto* l = state_of<ListBox>(h);
  if (msg == WM_NCCREATE) {
    if (!l) {
      HWND combo = nullptr;
      if (combo_list)
        combo = static_cast<HWND>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
      l = new ListBox(h, combo);
      SetWindowLongPtrA(h, 0, reinterpret_cast<LONG_PTR>(l));
    }
    return DefWindowProcA(h, msg, wp, lp);
  }
  if (!l) return DefWindowProcA(h, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    // The pointer in the window is cleared right after the delete, so that messages sent during
    // the final default processing cannot reach the freed object.
    forget_scroll_bars(h);
    delete l;
    SetWindowLongPtrA(h, 0, 0);
    return DefWindowProcA(h, msg, wp, lp);
  }
  return l->handle(msg, wp, lp);
}

LRESULT CALLBACK listbox_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  return list_proc(h, msg, wp, lp, false);
}
LRESULT CALLBACK combo_listbox_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  return list_proc(h, msg, wp, lp, true);
}

}  // namespace

// Must run before a list is created. CS_DBLCLKS is what makes WM_LBUTTONDBLCLK, and so LBN_DBLCLK,
// possible.
void register_listbox_classes() {
  register_control_class(WC_LISTBOXA, listbox_proc, CS_DBLCLKS | CS_PARENTDC);
  register_control_class(kComboListClass, combo_listbox_proc, CS_DBLCLKS | CS_SAVEBITS);
}

}  // namespace w32::controls
